#pragma once

#include <cstdint>

// A value that runs from a start to an end in equal steps and back again, for ever: a ring of
// 2 × steps values that `next()` walks.
struct AutoreverseValue {
    struct Node {
        float value;
        Node* next;
    };

    AutoreverseValue() = default;
    ~AutoreverseValue();
    AutoreverseValue(const AutoreverseValue&) = delete;
    AutoreverseValue& operator=(const AutoreverseValue&) = delete;

    // The ring from `from` up to `to` in `steps` steps of (to − from) ÷ steps and down again
    // (at least one value); `value` is `from`. A ring made before is freed.
    void init(float from, float to, int32_t steps);
    // `value` takes the next value of the ring.
    void next();
    // Back to the start of the ring.
    void reset();

    Node* cursor = nullptr;  // the node the next step reads
    Node* head = nullptr;
    float startValue = 0.0f;
    float value = 0.0f;
    int32_t steps = 0;

  private:
    void freeRing();
};
