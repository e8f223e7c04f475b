// The store's growable arrays: records in malloc'd storage that double when full and
// are cut to their count when finished.
#pragma once

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

// An owned array of trivially copyable records. Its storage is malloc'd so that
// doubling and trimming can be realloc: a large block then moves by remapping its
// pages instead of copying them, and slots not yet filled are never touched, which
// makes a large catalogue load markedly faster than with std::vector's copies.
// The first record takes room for 10; a full array doubles.
template <typename Record>
class RecordArray {
    static_assert(std::is_trivially_copyable<Record>::value, "records move by realloc");

public:
    RecordArray() = default;
    ~RecordArray() { std::free(records); }
    RecordArray(const RecordArray&) = delete;
    RecordArray& operator=(const RecordArray&) = delete;
    // Takes other's records; other is left empty.
    RecordArray(RecordArray&& other) noexcept { *this = static_cast<RecordArray&&>(other); }
    RecordArray& operator=(RecordArray&& other) noexcept {
        if (this == &other) return *this;
        std::free(records);
        records = other.records;
        count = other.count;
        capacity = other.capacity;
        other.records = nullptr;
        other.count = other.capacity = 0;
        return *this;
    }

    // A default-initialised record at the end (fields without a default initializer
    // hold no value yet), counted at once; nullptr when memory runs
    // out (the records stored so far stay valid).
    Record* append() {
        if (count == capacity && !grow()) return nullptr;
        return new (&records[count++]) Record;
    }

    // Copies n records to the end, the storage doubling as often as appending
    // them one by one would double it; false when memory runs out (the records
    // stored before stay valid, and none of these is added).
    bool appendAll(const Record* added, int n) {
        if (n > INT_MAX - count) return false;
        while (count + n > capacity) {
            if (!grow()) return false;
        }
        if (n > 0) std::memcpy(static_cast<void*>(records + count), added, sizeof(Record) * static_cast<size_t>(n));
        count += n;
        return true;
    }

    // n records more at the end, counted at once and not written: the caller fills
    // them, from as many threads as it likes, before anything reads them. The storage
    // grows once, to exactly that many; nullptr (nothing added) when memory runs out.
    Record* extend(int n) {
        if (n < 0 || n > INT_MAX - count) return nullptr;
        if (count + n > capacity) {
            void* storage = std::realloc(records, sizeof(Record) * static_cast<size_t>(count + n));
            if (storage == nullptr && count + n > 0) return nullptr;
            records = static_cast<Record*>(storage);
            capacity = count + n;
        }
        Record* added = records + count;
        count += n;
        return added;
    }

    // Cuts the storage to exactly the records held; where memory for that is lacking
    // the array keeps its room, which is harmless.
    void trim() {
        if (count == capacity) return;
        if (count == 0) {
            std::free(records);
            records = nullptr;
            capacity = 0;
            return;
        }
        void* exact = std::realloc(records, sizeof(Record) * static_cast<size_t>(count));
        if (exact == nullptr) return;
        records = static_cast<Record*>(exact);
        capacity = count;
    }

    // A newly allocated copy (new[]; the caller delete[]s it) of the records, exactly
    // size() long; nullptr when there is none or memory runs out.
    Record* copy() const {
        if (count == 0) return nullptr;
        Record* copied = new (std::nothrow) Record[static_cast<size_t>(count)];
        if (copied == nullptr) return nullptr;
        for (int i = 0; i < count; ++i) copied[i] = records[i];
        return copied;
    }

    int size() const { return count; }
    bool empty() const { return count == 0; }
    Record& back() { return records[count - 1]; }
    Record* begin() { return records; }
    Record* end() { return records + count; }
    const Record* begin() const { return records; }
    const Record* end() const { return records + count; }
    const Record& operator[](int i) const { return records[i]; }

private:
    static constexpr int initialCapacity = 10;

    bool grow() {
        if (capacity > INT_MAX / 2) return false;
        int grown = capacity == 0 ? initialCapacity : capacity * 2;
        void* storage = std::realloc(records, sizeof(Record) * static_cast<size_t>(grown));
        if (storage == nullptr) return false;
        records = static_cast<Record*>(storage);
        capacity = grown;
        return true;
    }

    Record* records = nullptr;
    int count = 0;
    int capacity = 0;  // records the storage has room for
};
