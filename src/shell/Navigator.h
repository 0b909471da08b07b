#pragma once

#include "data/Vip.h"
#include "listing/ListState.h"

class CListQuery;
class CPage;

// The pages of the main window, by id: a page reaches another only through
// the navigator, never by its class.
namespace PageIds {
enum PageId { kStart, kRubricator, kSearch, kList, kCard, kCityInfo, kOneBox };
} // namespace PageIds

// How a list is opened: by a tap or a key that is over, or by an Enter
// that is still held down, which the list then swallows until it is
// released, so that the one key press does not also open a card.
enum class ListOpening { Plain, SwallowEnter };

// How a page moves the user on: show another page, show a list, open a
// card, go back. The main window implements it and is the only place that
// knows every page.
class INavigator {
public:
    virtual ~INavigator() = default;

    virtual CPage* currentPage() const = 0;
    virtual CPage* page(int pageId) const = 0;
    // The one way the shown page changes. Switching to the shown page does
    // nothing.
    virtual void switchPage(CPage* from, CPage* to) = 0;
    // Shows the page of the id with returnPage as where its Back leads.
    virtual void showPage(int pageId, CPage* returnPage) = 0;
    // Show list: the list page shows the query's rows with its rating flag
    // and grid mode; its Back leads to returnPage.
    virtual void showList(const CListQuery& query, int ratingAvailable, GridMode gridMode,
                          CPage* returnPage, ListOpening opening = ListOpening::Plain) = 0;
    // The card of a filial, over the list page.
    virtual void openCard(int filialId, Vip vip) = 0;
    // Routes a command as the menu strip does: the shown page first, then
    // the main window.
    virtual void command(int id) = 0;
    // The OK button's back rule of the shown page.
    virtual void back() = 0;
    // "Выход".
    virtual void exitProgram() = 0;
};
