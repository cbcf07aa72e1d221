// The real address bar in a window on a private X server: keys typed
// through XTest complete inline, fill the pop-up list (checked on the
// screen's pixels) and Enter visits or searches.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <memory>

#include "core/address/l_address_box.h"
#include "core/address/search_area.h"
#include "core/address/search_engine_list.h"
#include "core/address/typed_url_list.h"
#include "core/records/browsing_records.h"
#include "core/records/config_database.h"
#include "tests/support/isolated_home.h"
#include "tests/support/wait.h"
#include "tests/support/x11_inspector.h"
#include "tests/support/xvfb_session.h"

namespace zv::address {
namespace {

// GTK connects to one display per process: one X server serves every test
// of this program.
class GuiEnvironment : public ::testing::Environment {
public:
  // The X session is created before gtk_init_check opens GTK's single display. The result is
  // stored rather than asserted, so each fixture's SetUp reports a failed start through
  // ASSERT_TRUE(gtk_ok).
  void SetUp() override {
    xvfb = std::make_unique<test::XvfbSession>();
    gtk_ok = gtk_init_check(nullptr, nullptr);
  }
  // Runs once after every test of the program has finished, and stops the shared X server.
  void TearDown() override { xvfb.reset(); }

  // These are static inline so both fixtures reach one server and one init result. xvfb stays null
  // until SetUp runs.
  static inline std::unique_ptr<test::XvfbSession> xvfb;
  static inline bool gtk_ok = false;
};
// Registering at namespace scope adds the environment before main runs, and gtest takes ownership
// of the pointer. The variable exists only to force that registration.
[[maybe_unused]] auto* const gui_environment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// Runs the GTK main loop until `done` holds (generous deadline).
bool Pump(const std::function<bool()>& done) {
  // Each poll first drains every pending GTK event without blocking, then tests `done`. WaitUntil
  // repeats this every 20 ms for up to 20 s, and callers assert its result.
  return test::WaitUntil(
      [&] {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        return done();
      },
      std::chrono::seconds(20), std::chrono::milliseconds(20));
}

class AddressBoxGuiTest : public ::testing::Test {
protected:
  // The database gets its tables, one visited page (a navigation and then its title), and one
  // typed address, and the engines are loaded, all before the box is built over them.
  void SetUp() override {
    ASSERT_TRUE(GuiEnvironment::gtk_ok);
    ASSERT_TRUE(database_.Open((home_.root() / "MyConfig.db").string()));
    ASSERT_TRUE(database_.CreateTables().empty());
    records::BrowsingRecords records(database_);
    records.RecordVisit("http://gamebox.net/", "Game box", records::VisitKind::kAddress);
    records.RecordVisit("http://gamebox.net/", "Game box", records::VisitKind::kTitle);
    TypedUrlList::Add("http://www.game.com/");
    engines_.Load();

    // The three actions record navigations, record opened searches, and move focus to the button,
    // which lets a test observe the box losing focus after Enter.
    box_ = std::make_unique<LAddressBox>(
        database_, engines_,
        AddressBarActions{[this](const std::string& a) { navigated_.push_back(a); },
                          [this](const std::string& a) { opened_.push_back(a); },
                          [this] { gtk_widget_grab_focus(other_); }},
        HomeRow{"http://home.example/", "Home"});
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window_), 600, 60);
    gtk_window_move(GTK_WINDOW(window_), 100, 100);
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    other_ = gtk_button_new_with_label("page");
    gtk_box_pack_start(GTK_BOX(column), box_->widget(), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(column), other_, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(window_), column);
    gtk_widget_show_all(window_);
    gtk_window_present(GTK_WINDOW(window_));
    // Focus can only be given once the window is really active, so the test waits for that before
    // FocusBox and then waits again until focus has arrived.
    ASSERT_TRUE(Pump([&] { return gtk_window_is_active(GTK_WINDOW(window_)); }));
    box_->FocusBox();
    ASSERT_TRUE(Pump([&] { return box_->HasFocus(); }));
  }

  void TearDown() override {
    // The window goes first, as when the frame closes; the box outlives it.
    if (window_) gtk_widget_destroy(window_);
    box_.reset();
    // Draining the loop lets destroy and idle handlers finish here rather than during the next
    // test.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  }

  // Inline completion selects the tail it appended, so this returns exactly the completed part, or
  // the whole text after Escape.
  std::string SelectedText() {
    int start = 0, end = 0;
    gtk_editable_get_selection_bounds(GTK_EDITABLE(box_->entry()), &start, &end);
    gchar* chars = gtk_editable_get_chars(GTK_EDITABLE(box_->entry()), start, end);
    std::string selected = chars;
    g_free(chars);
    return selected;
  }

  // Screen colour in the middle-left of list row `row` (0xRRGGBB).
  std::uint32_t ListRowPixel(int row) {
    int x = 0, y = 0;
    gtk_window_get_position(GTK_WINDOW(box_->list().window()), &x, &y);
    // The sample point is 2 pixels right of and 2 below the top-left corner of row `row`. For
    // example, row 1 is sampled at y + kRowHeight + 2.
    const int px = x + 2, py = y + row * MyListWnd::kRowHeight + 2;
    return test::CaptureScreen(xvfb_->display(), {px, py, 1, 1}).Pixel(0, 0);
  }

  // This is safe to read at construction, because gtest sets up global environments before any
  // test fixture is created.
  test::XvfbSession* xvfb_ = GuiEnvironment::xvfb.get();
  test::IsolatedHome home_;
  records::ConfigDatabase database_;
  SearchEngineList engines_;
  std::unique_ptr<LAddressBox> box_;
  GtkWidget* window_ = nullptr;
  GtkWidget* other_ = nullptr;
  std::vector<std::string> navigated_, opened_;
};

TEST_F(AddressBoxGuiTest, TypingCompletesInlineFillsTheListAndEnterVisits) {
  // Both game pages share one site icon (solid red); the list keeps one
  // image for them.
  GdkPixbuf* red = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 16, 16);
  // The pixbuf has no alpha channel, so the low byte of the RGBA fill value is dropped and every
  // pixel becomes 0xFF0000.
  gdk_pixbuf_fill(red, 0xFF0000FF);
  std::vector<std::string> asked;
  // The lookup records every address it is asked for, and returns red only for addresses
  // containing "game".
  box_->set_icon_lookup([&](const std::string& address) -> GdkPixbuf* {
    asked.push_back(address);
    return address.find("game") != std::string::npos ? red : nullptr;
  });
  Display* display = xvfb_->display();
  test::TypeText(display, "gam");
  ASSERT_TRUE(Pump([&] { return box_->Text() == "game.com/"; })) << box_->Text();
  EXPECT_EQ(SelectedText(), "e.com/");

  // List: the typed address, the History row, the search row.
  ASSERT_TRUE(Pump([&] { return box_->list().is_open() && gtk_widget_get_mapped(box_->list().window()); }));
  // Row order is the typed address, then the history page with its title, then the search action.
  const auto& rows = box_->controller().rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].address, "http://www.game.com/");
  EXPECT_EQ(rows[1].address, "http://gamebox.net/");
  EXPECT_EQ(rows[1].title, "Game box");
  EXPECT_EQ(rows[2].kind, RowKind::kSearch);
  int width = 0, height = 0;
  gtk_window_get_size(GTK_WINDOW(box_->list().window()), &width, &height);
  // The pop-up's height is exactly three rows.
  EXPECT_EQ(height, 3 * MyListWnd::kRowHeight);

  // On screen: white, light grey, white; Down lights the first row blue.
  ASSERT_TRUE(Pump([&] { return ListRowPixel(0) == 0xFFFFFF && ListRowPixel(1) == 0xFAFAFA; }))
      << std::hex << ListRowPixel(0) << " " << ListRowPixel(1);
  // Two rows share an identical icon, and the list stores it only once.
  EXPECT_EQ(box_->list().icon_image_count(), 1u);
  int list_x = 0, list_y = 0;
  gtk_window_get_position(GTK_WINDOW(box_->list().window()), &list_x, &list_y);
  // The strip is one icon wide and two rows tall, starting at the first icon's corner. Pixel (8,
  // 8) is that icon's centre, and adding kRowHeight gives the centre of the icon on the next row.
  const auto icons = test::CaptureScreen(display, {list_x + 4, list_y + 2, 16, 2 * MyListWnd::kRowHeight});
  EXPECT_EQ(icons.Pixel(8, 8), 0xFF0000u);
  EXPECT_EQ(icons.Pixel(8, 8 + MyListWnd::kRowHeight), 0xFF0000u);
  EXPECT_TRUE(std::find(asked.begin(), asked.end(), "http://www.game.com/") != asked.end());
  // Down highlights row 0, puts its full address in the box, and keeps focus in the box.
  test::PressKey(display, "Down");
  ASSERT_TRUE(Pump([&] { return ListRowPixel(0) == 0xB0D7FF; })) << std::hex << ListRowPixel(0);
  EXPECT_EQ(box_->Text(), "http://www.game.com/");
  EXPECT_TRUE(box_->HasFocus());

  // Return visits the highlighted address, closes the list, and triggers the focus action that
  // moves focus to the button.
  test::PressKey(display, "Return");
  ASSERT_TRUE(Pump([&] { return !navigated_.empty(); }));
  EXPECT_EQ(navigated_, std::vector<std::string>{"http://www.game.com/"});
  EXPECT_FALSE(box_->list().is_open());
  EXPECT_FALSE(box_->HasFocus());
  // The lookup is cleared before `red` is released, so the box keeps no callback referring to this
  // test's local values.
  box_->set_icon_lookup({});
  g_object_unref(red);
}

TEST_F(AddressBoxGuiTest, EnterOnWordsSearchesAndEscapeCloses) {
  Display* display = xvfb_->display();
  // The trailing blank makes the text a search rather than an address, yet the list still opens
  // for it.
  test::TypeText(display, "qq ");
  ASSERT_TRUE(Pump([&] { return box_->Text() == "qq " && box_->list().is_open(); }));
  test::PressKey(display, "Escape");
  ASSERT_TRUE(Pump([&] { return !box_->list().is_open(); }));
  // Escape closes only the list, and the text stays selected, so the next typing replaces it.
  EXPECT_EQ(SelectedText(), "qq ");

  test::TypeText(display, "games");
  ASSERT_TRUE(Pump([&] { return box_->Text() == "games" && box_->list().is_open(); }));
  // Text without an address separator is searched with the selected engine through the open
  // action, and the navigate action is never called.
  test::PressKey(display, "Return");
  ASSERT_TRUE(Pump([&] { return !opened_.empty(); }));
  EXPECT_EQ(opened_, std::vector<std::string>{"http://www.baidu.com/s?wd=games"});
  EXPECT_TRUE(navigated_.empty());
}

TEST_F(AddressBoxGuiTest, CtrlZUndoesInsideTheBox) {
  Display* display = xvfb_->display();
  test::TypeText(display, "ab");
  ASSERT_TRUE(Pump([&] { return box_->Text() == "ab"; }));
  // Control+Z reverts the last typed character inside the entry.
  test::PressKey(display, "z", {"Control_L"});
  ASSERT_TRUE(Pump([&] { return box_->Text() == "a"; })) << box_->Text();
}

// The search side: the engine menu switches engines (searching the box's
// text at once) and Enter in the search box searches its whole text.
class SearchAreaGuiTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(GuiEnvironment::gtk_ok);
    engines_.Load();
    // The icon lookup records each template it is asked about and returns no image.
    area_ = std::make_unique<SearchArea>(
        engines_, [this](const std::string& a) { opened_.push_back(a); },
        [this](const std::string& address) { asked_icons_.push_back(address); return nullptr; });
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window_), 300, 40);
    gtk_container_add(GTK_CONTAINER(window_), area_->widget());
    gtk_widget_show_all(window_);
    gtk_window_present(GTK_WINDOW(window_));
    ASSERT_TRUE(Pump([&] { return gtk_window_is_active(GTK_WINDOW(window_)); }));
    gtk_widget_grab_focus(area_->edit().widget());
    ASSERT_TRUE(Pump([&] { return gtk_widget_has_focus(area_->edit().widget()); }));
  }

  void TearDown() override {
    // The area's widget is detached before the area is destroyed, and the window is destroyed
    // afterwards.
    gtk_container_remove(GTK_CONTAINER(window_), area_->widget());
    area_.reset();
    gtk_widget_destroy(window_);
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  }

  test::IsolatedHome home_;
  SearchEngineList engines_;
  std::unique_ptr<SearchArea> area_;
  GtkWidget* window_ = nullptr;
  std::vector<std::string> opened_, asked_icons_;
};

TEST_F(SearchAreaGuiTest, EngineMenuAndEnterSearch) {
  // Construction already asks for the selected engine's icon, keyed by its URL template.
  EXPECT_EQ(asked_icons_, std::vector<std::string>{"http://www.baidu.com/s?wd=%s"});
  Display* display = GuiEnvironment::xvfb->display();
  test::TypeText(display, " a b ");
  test::PressKey(display, "Return");
  ASSERT_TRUE(Pump([&] { return !opened_.empty(); }));
  // The whole text is searched untrimmed: each blank becomes "+", including the leading and
  // trailing ones.
  EXPECT_EQ(opened_, std::vector<std::string>{"http://www.baidu.com/s?wd=+a+b+"});

  // Choosing the engine already selected does nothing; another one searches
  // the box's text with it and is remembered.
  EXPECT_TRUE(area_->HandleCommand(37001));
  EXPECT_EQ(opened_.size(), 1u);
  EXPECT_TRUE(area_->HandleCommand(37002));
  ASSERT_EQ(opened_.size(), 2u);
  // Engine 1's template uses %us, so the same box text is searched again with it, and its icon is
  // requested.
  EXPECT_EQ(opened_[1], "http://www.google.com/search?q=+a+b+");
  EXPECT_EQ(asked_icons_.back(), "http://www.google.com/search?q=%us");
  // 37004 maps to no engine, so the command is refused.
  EXPECT_FALSE(area_->HandleCommand(37004));
  SearchEngineList reloaded;
  reloaded.Load();
  // The selection was persisted, and a fresh list reads it back.
  EXPECT_EQ(reloaded.selected_index(), 1u);

  // A blank box: switching engines does not search.
  gtk_entry_set_text(area_->edit().entry(), "   ");
  // The switch still happens (engine 2), but blank text starts no search.
  EXPECT_TRUE(area_->HandleCommand(37003));
  EXPECT_EQ(opened_.size(), 2u);

  // The engine menu lists the engines with the selected one checked.
  GtkWidget* menu = area_->BuildEngineMenu();
  GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
  ASSERT_EQ(g_list_length(items), 3u);
  // The item at index 2 is checked because 37003 selected engine 2.
  EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(g_list_nth_data(items, 2))));
  EXPECT_FALSE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(g_list_nth_data(items, 0))));
  g_list_free(items);
  gtk_widget_destroy(menu);
}

}  // namespace
}  // namespace zv::address
