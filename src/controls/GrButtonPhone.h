#pragma once

#include "controls/GrButton.h"

#include <functional>

// A dial button. On the city information page (ids 8000 to 9000) it knows the
// service (group) and the telephone within it (item); after a click released
// over it the page's dial hook gets those two indices. The card's dial
// buttons (4300 to 4302) leave them unset and only send their command.
class CGrButtonPhone : public CGrButton {
    Q_OBJECT
public:
    static constexpr int kFirstCityId = 8000;
    static constexpr int kLastCityId = 9000;

    using DialHook = std::function<void(int group, int item)>;

    using CGrButton::CGrButton;

    static bool isCityInfoId(int id) { return id >= kFirstCityId && id <= kLastCityId; }

    void setItemIndices(int group, int item);
    int group() const { return m_group; }
    int item() const { return m_item; }
    void setDialHook(DialHook dial) { m_dial = std::move(dial); }

protected:
    void afterClick() override;

private:
    int m_group = -1;
    int m_item = -1;
    DialHook m_dial;
};
