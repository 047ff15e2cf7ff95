/*
 * Appends and removes nodes, moving removed ones onto a spare chain that AddTail reuses before
 * allocating and that only the destructor frees.
 */
#include "PtrList.h"

namespace {

void DeleteChain(bwPtrListNode* node) {
    while (node) {
        bwPtrListNode* next = node->next;
        delete node;
        node = next;
    }
}

}  // namespace

bwPtrList::~bwPtrList() {
    DeleteChain(head);
    DeleteChain(spare);
}

bwPtrListNode* bwPtrList::AddTail(void* item) {
    bwPtrListNode* node = spare;
    if (node) {
        spare = node->next;
        *node = bwPtrListNode{item, tail, nullptr};
    } else {
        node = new bwPtrListNode{item, tail, nullptr};
    }
    if (tail)
        tail->next = node;
    else
        head = node;
    tail = node;
    count++;
    return node;
}

void* bwPtrList::RemoveHead() {
    if (count == 0 || !head) return nullptr;
    bwPtrListNode* node = head;
    head = node->next;
    if (head)
        head->prev = nullptr;
    else
        tail = nullptr;
    count--;
    void* item = node->item;
    // The node's item and prev are left stale; AddTail overwrites the whole node when it reuses
    // it.
    node->next = spare;
    spare = node;
    return item;
}

void bwPtrList::RemoveAll() {
    // The whole chain is spliced ahead of the spare nodes through its tail in one step, without
    // walking it.
    if (tail) {
        tail->next = spare;
        spare = head;
    }
    head = nullptr;
    tail = nullptr;
    count = 0;
}
