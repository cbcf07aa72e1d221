// Gives a frame's page world the page script interface `window.external`
// with MyRecentGames(count) and addFavorite(first, second), both answered
// by the page host through PageHostLink.
//
// Web process main thread only.
#pragma once

#include <cstdint>

typedef struct _JSCContext JSCContext;

namespace zv::webext {

class PageHostLink;

// Defines window.external in `context` (a frame's page world) for the page
// `page_id`. `link` may be null (no page host): the functions then exist
// and do nothing. `link` must outlive the context.
void InstallExternalObject(JSCContext* context, std::uint64_t page_id, PageHostLink* link);

}  // namespace zv::webext
