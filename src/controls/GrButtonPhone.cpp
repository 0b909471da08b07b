/*
 * Passes the stored indices to the dial hook after a released click; an empty hook is skipped.
 */
#include "controls/GrButtonPhone.h"

void CGrButtonPhone::setItemIndices(int group, int item) {
    m_group = group;
    m_item = item;
}

void CGrButtonPhone::afterClick() {
    if (isCityInfoId(id()) && m_dial)
        m_dial(m_group, m_item);
}
