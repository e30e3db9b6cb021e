/*
 * Precomputes one full up-and-down cycle as a circular linked list, so that stepping is a copy and
 * a pointer move. init() builds the ring, next() and reset() only move through it, and freeRing()
 * takes it apart for both init() and the destructor.
 */
#include "play/animations/AutoreverseValue.h"

AutoreverseValue::~AutoreverseValue() {
    freeRing();
}

void AutoreverseValue::freeRing() {
    if (!head) return;
    Node* node = head->next;
    while (node != head) {
        Node* following = node->next;
        delete node;
        node = following;
    }
    delete head;
    head = cursor = nullptr;
}

void AutoreverseValue::init(float from, float to, int32_t count) {
    freeRing();
    startValue = from;
    steps = count;
    const int64_t nodes = count > 0 ? 2 * static_cast<int64_t>(count) : 1;
    const float d = count != 0 ? (to - from) / static_cast<float>(count) : 0.0f;
    head = new Node{from, nullptr};
    Node* last = head;
    // From 0 to 10 in 2 steps, d is 5 and the ring holds 0, 5, 10, 5; the closing link brings back
    // the 0.
    for (int64_t position = 1; position < nodes; ++position) {
        // Up while the node before lies below `steps`, down after it.
        const float v = position - 1 < count ? last->value + d : last->value - d;
        last->next = new Node{v, nullptr};
        last = last->next;
    }
    last->next = head;
    cursor = head;
    value = from;
}

void AutoreverseValue::next() {
    if (!cursor) return;
    value = cursor->value;
    cursor = cursor->next;
}

void AutoreverseValue::reset() {
    if (!head) return;
    cursor = head;
    value = head->value;
}
