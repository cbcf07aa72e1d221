// The address bar of the real program under Xvfb with openbox, with pages
// and a site icon from the loopback server: a typed prefix completes inline
// from History, the pop-up list shows the rows, Enter loads the completed
// address in the active tab; a page's site icon lands in the icon folder and
// shows on its tab button, in the address bar and on its list rows.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "core/records/browsing_records.h"
#include "core/records/config_database.h"
#include "tests/support/browser_program.h"
#include "tests/support/child_process.h"
#include "tests/support/isolated_home.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/wait.h"
#include "tests/support/x11_inspector.h"
#include "tests/support/xvfb_session.h"

namespace zv {
namespace {

using namespace std::chrono_literals;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;
constexpr int kCaptionHeight = 34;  // the tab strip's row
constexpr int kAddressRowMiddle = 26;  // below the tab strip
constexpr int kListRowHeight = 20;
constexpr std::uint32_t kIconColour = 0xFF00FF;
constexpr std::uint32_t kDragonColour = 0xD8F0D0;

std::string Page(const std::string& title, const std::string& colour) {
  return "<html><head><meta charset='utf-8'><title>" + title +
         "</title></head><body style='margin:0;background:" + colour + "'><h1>" + title +
         "</h1></body></html>";
}

// A 16 x 16 icon file of one solid colour.
std::string SolidIcon(std::uint32_t rgb) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 16, 16);
  gdk_pixbuf_fill(pixbuf, (rgb << 8) | 0xFF);
  gchar* data = nullptr;
  gsize size = 0;
  const bool saved = gdk_pixbuf_save_to_buffer(pixbuf, &data, &size, "ico", nullptr, nullptr);
  g_object_unref(pixbuf);
  std::string bytes = saved ? std::string(data, size) : std::string();
  g_free(data);
  return bytes;
}

// Pixels of `area` within a few steps of `colour`.
int PixelsOf(const test::ScreenImage& shot, const test::Rect& area, std::uint32_t colour) {
  const double same = 1.0 - shot.ShareDifferentFrom(area, colour, 6);
  return static_cast<int>(same * area.width * area.height + 0.5);
}

class AddressBarProgramTest : public test::BrowserProgramTest {
 protected:
  AddressBarProgramTest() : BrowserProgramTest(kScreenWidth, kScreenHeight) {
    server_.ServeHtml("/start", Page("Start page", "#fff8e0"));
    server_.ServeHtml("/arcade/dragon-quest", Page("Dragon quest", "#d8f0d0"));
    server_.ServeHtml("/arcade/dungeon", Page("Dungeon", "#e0e0ff"));
  }

  std::filesystem::path ConfigFolder() const { return home_.documents() / "ZorvaConfig"; }
  // What a person types: the address without "http://".
  std::string Typed(const std::string& path) const {
    return "127.0.0.1:" + std::to_string(server_.port()) + path;
  }

  // History rows written before the browser starts, as an earlier session
  // would have left them.
  void SeedHistory() {
    std::filesystem::create_directories(ConfigFolder());
    records::ConfigDatabase database;
    ASSERT_TRUE(database.Open((ConfigFolder() / "MyConfig.db").string()));
    ASSERT_TRUE(database.CreateTables().empty());
    std::uint32_t now = records::BrowsingRecords::SystemNow() - 3600;
    records::BrowsingRecords records(database, [&now] { return now; });
    for (const auto& [path, title] : {std::pair{"/arcade/dungeon", "Dungeon"},
                                      std::pair{"/arcade/dragon-quest", "Dragon quest"}}) {
      ++now;
      records.RecordVisit(server_.Url(path), server_.Url(path), records::VisitKind::kAddress);
      records.RecordVisit(server_.Url(path), title, records::VisitKind::kTitle);
    }
  }

  void StartBrowser(const std::string& path, const std::string& title) { StartBrowserAt(server_.Url(path), title); }

  // A point in the address box: the middle of the frame's second row,
  // below the tab strip (the frame opens maximised).
  std::pair<int, int> AddressBoxPoint() {
    const test::Rect frame = test::WindowRect(x_.display(), frame_);
    return {frame.x + frame.width / 2, frame.y + kCaptionHeight + kAddressRowMiddle};
  }

  // Clicks into the address box, selects what it shows and types `text`.
  void TypeIntoAddressBox(const std::string& text) {
    const auto [x, y] = AddressBoxPoint();
    test::MovePointer(x_.display(), x, y);
    test::ClickButton(x_.display());
    test::PressKey(x_.display(), "a", {"Control_L"});
    test::TypeText(x_.display(), text);
  }

  // The address bar's pop-up list while it is on screen.
  std::optional<Window> ListWindow() {
    for (Window window : test::VisibleWindowsOfClass(x_.display(), "zorvage"))
      if (test::WindowTitle(x_.display(), window) == "MyListWnd") return window;
    return std::nullopt;
  }


  // A failed test leaves the screen as it was for a look afterwards.
  void TearDown() override {
    if (HasFailure()) {
      const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      test::CaptureScreen(x_.display()).SavePng(test::BuiltFile(name + ".png"));
    }
  }

  void CloseBrowser() {
    test::RequestClose(x_.display(), frame_);
    EXPECT_EQ(browser_->WaitExit(30s), 0) << browser_->Output();
  }
};

TEST_F(AddressBarProgramTest, TypedPrefixCompletesListsRowsAndEnterLoadsInTheActiveTab) {
  SeedHistory();
  StartBrowser("/start", "Start page");
  std::optional<pid_t> page_host;
  ASSERT_TRUE(test::WaitUntil([&] { return (page_host = ShownPageHost()).has_value(); }));

  TypeIntoAddressBox(Typed("/arcade/d"));
  std::optional<Window> list;
  ASSERT_TRUE(test::WaitUntil([&] { return (list = ListWindow()).has_value(); }));

  // Both History rows match, newest first; the visit and search rows for
  // the typed text follow. Rows alternate white and light grey and each
  // shows its text.
  test::Rect area;
  ASSERT_TRUE(test::WaitUntil([&] {
    area = test::WindowRect(x_.display(), *list);
    return area.height == 4 * kListRowHeight;
  })) << area.height;
  // Just below the box.
  EXPECT_GT(area.y, AddressBoxPoint().second);
  EXPECT_LT(area.y, AddressBoxPoint().second + 30);
  EXPECT_GT(area.width, 300);
  const std::uint32_t row_colours[] = {0xFFFFFF, 0xFAFAFA, 0xFFFFFF, 0xFAFAFA};
  ASSERT_TRUE(test::WaitUntil([&] {
    const test::ScreenImage shot = test::CaptureScreen(x_.display(), area);
    for (int row = 0; row < 4; ++row)
      if (shot.Pixel(2, row * kListRowHeight + 2) != row_colours[row]) return false;
    return true;
  }));
  const test::ScreenImage shot = test::CaptureScreen(x_.display(), area);
  for (int row = 0; row < 4; ++row)
    EXPECT_GT(shot.ShareDifferentFrom({24, row * kListRowHeight, area.width - 24, kListRowHeight},
                                      row_colours[row]),
              0.02)
        << "row " << row << " shows no text";

  // Enter takes the inline completion: the newest History row, loaded in
  // the tab that was active, with no new tab.
  test::PressKey(x_.display(), "Return");
  ASSERT_TRUE(server_.WaitForRequest("/arcade/dragon-quest", 30s));
  EXPECT_TRUE(TitleBecomes("Dragon quest"));
  EXPECT_TRUE(server_.RequestsFor("/arcade/d").empty());
  EXPECT_TRUE(server_.RequestsFor("/arcade/dungeon").empty());
  EXPECT_TRUE(test::WaitUntil([&] { return !ListWindow().has_value(); }));
  EXPECT_TRUE(test::WaitUntil([&] {
    const test::ScreenImage page = test::CaptureScreen(x_.display());
    return page.ShareDifferentFrom({0, 300, kScreenWidth, 400}, kDragonColour, 4) < 0.05;
  }, 30s));
  EXPECT_EQ(ShownPageHost(), page_host);
  CloseBrowser();
}

TEST_F(AddressBarProgramTest, SiteIconLandsInTheIconFolderAndShowsOnTabAndListRows) {
  const std::string icon = SolidIcon(kIconColour);
  ASSERT_FALSE(icon.empty());
  test::HttpResponse answer;
  answer.content_type = "image/x-icon";
  answer.body = icon;
  server_.Serve("/favicon.ico", answer);
  StartBrowser("/arcade/dragon-quest", "Dragon quest");

  // The icon file is named after the host part of the address.
  ASSERT_TRUE(server_.WaitForRequest("/favicon.ico", 30s));
  const std::filesystem::path file =
      ConfigFolder() / "Favicon" / ("127.0.0.1:" + std::to_string(server_.port()) + ".ico");
  ASSERT_TRUE(test::WaitUntil([&] {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()) ==
           icon;
  })) << file;

  // The tab button and the address bar show it.
  ASSERT_TRUE(test::WaitUntil([&] {
    const test::ScreenImage strip =
        test::CaptureScreen(x_.display(), {0, 0, kScreenWidth / 2, kCaptionHeight});
    return PixelsOf(strip, {0, 0, strip.width(), strip.height()}, kIconColour) >= 200;
  })) << "no icon on the tab button";
  ASSERT_TRUE(test::WaitUntil([&] {
    const test::ScreenImage bar =
        test::CaptureScreen(x_.display(), {0, kCaptionHeight, kScreenWidth, 40});
    return PixelsOf(bar, {0, 0, bar.width(), bar.height()}, kIconColour) >= 200;
  })) << "no icon in the address bar";

  // The list row of the visited page shows the same icon; the rows for the
  // typed text (visit, search) do not.
  TypeIntoAddressBox(Typed("/arc"));
  std::optional<Window> list;
  ASSERT_TRUE(test::WaitUntil([&] { return (list = ListWindow()).has_value(); }));
  test::Rect area;
  ASSERT_TRUE(test::WaitUntil([&] {
    area = test::WindowRect(x_.display(), *list);
    return area.height == 3 * kListRowHeight;
  })) << area.height;
  ASSERT_TRUE(test::WaitUntil([&] {
    const test::ScreenImage rows = test::CaptureScreen(x_.display(), area);
    return PixelsOf(rows, {0, 0, 24, kListRowHeight}, kIconColour) >= 200;
  })) << "no icon on the page's row";
  const test::ScreenImage rows = test::CaptureScreen(x_.display(), area);
  EXPECT_EQ(PixelsOf(rows, {0, kListRowHeight, area.width, 2 * kListRowHeight}, kIconColour), 0);
  test::PressKey(x_.display(), "Escape");
  EXPECT_TRUE(test::WaitUntil([&] { return !ListWindow().has_value(); }));
  CloseBrowser();
}

}  // namespace
}  // namespace zv
