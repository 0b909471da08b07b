#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// What the search form holds at the moment "Найти" is pressed: each criterion
// with its check box. An unchecked criterion is ignored whatever it holds; a
// text criterion counts as filled when its trimmed text is not empty, a
// selection criterion when an entry is selected.
struct CSearchCriteria {
    struct Text {
        bool m_checked = false;
        QString m_text;
    };
    // A completing field: its typed text and the id of the selected list
    // entry, -1 when the text selects no entry.
    struct Choice {
        bool m_checked = false;
        QString m_text;
        int m_id = -1;
    };
    struct Selection {
        bool m_checked = false;
        std::optional<int> m_id;
    };

    Text m_name;
    Choice m_street;
    Text m_house;
    Text m_korpus;
    Text m_office;
    Choice m_metro;
    Text m_phone;
    Selection m_rubric;
    Selection m_subrubric;
    Selection m_brand;
    Text m_keywords; // keywords separated by ";"
    // "Открыто сейчас": only filials open at m_at (local time; the form puts
    // the moment "Найти" is pressed).
    struct Open {
        bool m_checked = false;
        QDateTime m_at;
    };
    Open m_openNow;

    bool anyChecked() const {
        return m_name.m_checked || m_street.m_checked || m_house.m_checked || m_korpus.m_checked ||
               m_office.m_checked || m_metro.m_checked || m_phone.m_checked || m_rubric.m_checked ||
               m_subrubric.m_checked || m_brand.m_checked || m_keywords.m_checked ||
               m_openNow.m_checked;
    }
};
