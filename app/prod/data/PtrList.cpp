#include "PtrList.h"

bwPtrList::~bwPtrList() {
    RemoveAll();
}

bwPtrListNode* bwPtrList::AddTail(void* item) {
    bwPtrListNode* node = new bwPtrListNode{item, tail, nullptr};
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
    delete node;
    return item;
}

void bwPtrList::RemoveAll() {
    bwPtrListNode* node = head;
    while (node) {
        bwPtrListNode* next = node->next;
        delete node;
        node = next;
    }
    head = nullptr;
    tail = nullptr;
    count = 0;
}
