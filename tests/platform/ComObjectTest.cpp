/*
 * Exercises platform::ComObject through two small classes, one that deletes itself at its last
 * Release and one that stays alive. A new object starts with one reference, QueryInterface adds
 * one for the pointer it hands out, and both interfaces of an object share a single count.
 * Overriding Released replaces the deletion at zero, and the next AddRef then calls Revived.
 */
#include "common/com_object.h"

#include <gtest/gtest.h>

// The base every COM class of the layer stands on, over two made-up interfaces.
namespace {

struct IFirst : IUnknown {
    virtual int First() = 0;
};
struct ISecond : IUnknown {
    virtual int Second() = 0;
};
const IID kFirstId = {1, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
const IID kFirstOldId = {1, 0, 0, {0, 0, 0, 0, 0, 0, 0, 2}};
const IID kSecondId = {2, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
const IID kOtherId = {3, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};

class Both final : public platform::ComObject<platform::ComInterface<IFirst, kFirstId, kFirstOldId>,
                                              platform::ComInterface<ISecond, kSecondId>> {
public:
    explicit Both(bool* deleted) : deleted(deleted) {}
    int First() override { return 1; }
    int Second() override { return 2; }

private:
    // Being private, it rules out a plain delete or a stack instance in the tests, so the object
    // has to go through Release. The flag it writes must outlive the object.
    ~Both() override { *deleted = true; }
    bool* deleted;
};

TEST(ComObjectTest, EachIdentifierGivesItsInterface) {
    bool deleted = false;
    auto* object = new Both(&deleted);
    IFirst* first = object;
    struct Case {
        const char* name;
        const IID& id;
        int answer; // 0: refused
    };
    const Case cases[] = {
        {"IUnknown is the first interface", IID_IUnknown, 1},
        {"first", kFirstId, 1},
        {"first, by its older identifier", kFirstOldId, 1},
        {"second", kSecondId, 2},
        {"another", kOtherId, 0},
    };
    for (const Case& c : cases) {
        // A non-null start value lets the refused case prove that QueryInterface itself wrote
        // null.
        void* out = reinterpret_cast<void*>(1);
        HRESULT hr = first->QueryInterface(c.id, &out);
        if (c.answer == 0) {
            EXPECT_EQ(hr, E_NOINTERFACE) << c.name;
            EXPECT_EQ(out, nullptr) << c.name;
            continue;
        }
        ASSERT_EQ(hr, S_OK) << c.name;
        if (c.answer == 1) {
            EXPECT_EQ(out, static_cast<void*>(first)) << c.name;
            EXPECT_EQ(static_cast<IFirst*>(out)->First(), 1) << c.name;
        } else {
            // ISecond is the second base and sits at its own address, so the expected pointer
            // needs the cast to ISecond before the one to void.
            EXPECT_EQ(out, static_cast<void*>(static_cast<ISecond*>(object))) << c.name;
            EXPECT_EQ(static_cast<ISecond*>(out)->Second(), 2) << c.name;
        }
        // Every interface handed out holds one reference more.
        EXPECT_EQ(static_cast<IUnknown*>(out)->Release(), 1u) << c.name;
    }
    EXPECT_EQ(first->QueryInterface(kFirstId, nullptr), E_POINTER);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(first->Release(), 0u);
    EXPECT_TRUE(deleted);
}

TEST(ComObjectTest, TheLastReleaseThroughAnyInterfaceDeletes) {
    bool deleted = false;
    auto* object = new Both(&deleted);
    ISecond* second = object;
    EXPECT_EQ(second->AddRef(), 2u);
    EXPECT_EQ(static_cast<IFirst*>(object)->Release(), 1u);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(second->Release(), 0u);
    EXPECT_TRUE(deleted);
}

// An object that outlives its references sees the last one go and the first one come back.
class Kept final : public platform::ComObject<platform::ComInterface<IFirst, kFirstId>> {
public:
    ~Kept() override = default;
    int First() override { return 1; }
    int released = 0, revived = 0;

private:
    void Released() override { ++released; }
    void Revived() override { ++revived; }
};

TEST(ComObjectTest, ReleasedAndRevivedHooks) {
    Kept* kept = new Kept;
    EXPECT_EQ(kept->Release(), 0u);
    EXPECT_EQ(kept->released, 1);
    EXPECT_EQ(kept->AddRef(), 1u);
    EXPECT_EQ(kept->revived, 1);
    EXPECT_EQ(kept->AddRef(), 2u);
    EXPECT_EQ(kept->revived, 1);
    // The count goes 2, 1, 0, and just the second call reaches Released, which makes two in total.
    kept->Release();
    kept->Release();
    EXPECT_EQ(kept->released, 2);
    // Released left the object in place, so the test has to free it, which the public destructor
    // allows.
    delete kept;
}

} // namespace
