#pragma once

#include <QList>

class CTreeNode;

// The rubricator's back stack: where the user was (a node and the letter of
// the index) before each move, newest first, at most five places.
class CRubrHistory {
public:
    static constexpr int kCapacity = 5;

    struct Entry {
        CTreeNode* node = nullptr;
        int letter = -1;
    };

    // A push of the node already on top is ignored, so repeated moves from
    // one place leave one entry.
    void push(CTreeNode* node, int letter);
    bool isEmpty() const { return m_entries.isEmpty(); }
    int count() const { return static_cast<int>(m_entries.size()); }
    const Entry& top() const { return m_entries.first(); }
    const Entry& at(int i) const { return m_entries.at(i); }
    void pop();
    void clear() { m_entries.clear(); }

private:
    QList<Entry> m_entries; // newest first
};
