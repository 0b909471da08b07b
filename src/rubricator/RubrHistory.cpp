/*
 * Keeps the list newest first: a push onto a full list drops the oldest entry from the tail.
 */
#include "rubricator/RubrHistory.h"

void CRubrHistory::push(CTreeNode* node, int letter) {
    if (!m_entries.isEmpty() && m_entries.first().node == node)
        return;
    if (m_entries.size() >= kCapacity)
        m_entries.removeLast();
    m_entries.prepend({node, letter});
}

void CRubrHistory::pop() {
    if (!m_entries.isEmpty())
        m_entries.removeFirst();
}
