// A doubly linked list of untyped pointers. The list owns its nodes, never
// the items they point to.
#pragma once

#include <cstdint>

struct bwPtrListNode {
    void* item;
    bwPtrListNode* prev;
    bwPtrListNode* next;
};

class bwPtrList {
public:
    bwPtrList() = default;
    ~bwPtrList();
    bwPtrList(const bwPtrList&) = delete;
    bwPtrList& operator=(const bwPtrList&) = delete;

    // Appends the item (null is stored like any other) and returns its node.
    bwPtrListNode* AddTail(void* item);
    // Unlinks the first node and returns its item; null on an empty list.
    void* RemoveHead();
    // Empties the list; the items stay untouched.
    void RemoveAll();

    bwPtrListNode* head = nullptr;
    bwPtrListNode* tail = nullptr;
    uint32_t count = 0;

private:
    // Nodes of removed items, kept for the next AddTail: the search result
    // lists are emptied and refilled on every keystroke, often with thousands
    // of items, and a node allocation per item would dominate the search.
    bwPtrListNode* spare = nullptr;
};
