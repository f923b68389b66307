#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace common {

// A growable text buffer for texts assembled from many small pieces (the JSON
// reader and writer build every text with one). The buffer is held in whole
// chunks, so Capacity() is always the capacity of a fresh instance plus a
// number of chunks; counts, indexes and sizes are in UTF-16 characters.
//
// Growth takes at least as many chunks as the buffer already has, so n appends
// cost O(n) in total; a text of up to one chunk still needs one allocation.
//
// Failures throw and leave the content as it was:
//   std::overflow_error  a size beyond 1,073,741,823 characters (2^31 - 1 bytes);
//   std::out_of_range    a position or length outside the content;
//   std::invalid_argument a chunk size of 0 or less.
class cStringBuilder {
public:
    static constexpr qint32 kDefaultChunkSize = 8192;
    // The largest count whose size in bytes fits a signed 32-bit integer.
    static constexpr qint32 kMaxCharacters = 1073741823;

    [[nodiscard]] qint32 Length() const { return static_cast<qint32>(m_buffer.size()); }
    [[nodiscard]] qint32 Capacity() const { return m_capacity; }
    [[nodiscard]] qint32 ChunkSize() const { return m_chunkSize; }
    // Takes effect at the next growth or shrink.
    void ChunkSize(qint64 chunkSize);

    [[nodiscard]] QString toString() const;
    // Replaces the content; a capacity already large enough is kept, an empty
    // text releases the buffer as Clear() does.
    void TheString(QStringView text);
    // Releases the buffer; the chunk size stays.
    void Clear();

    void Append(QStringView text);
    void AppendByVal(QStringView text) { Append(text); }
    // The text, then a carriage return and a line feed.
    void AppendNL(QStringView text);
    // Inserts before the 0-based position `index`; index == Length() appends.
    void Insert(qint64 index, QStringView text);
    void InsertByVal(qint64 index, QStringView text) { Insert(index, text); }
    // Removes `length` characters from the 0-based position `index`; the capacity stays.
    void Remove(qint64 index, qint64 length);
    // The 1-based position of the first match lying wholly in the content at or after the
    // 1-based `startIndex` (0 or less: from the start), or 0. compare 0 matches exactly,
    // 1 without regard to case. An empty text is never found.
    [[nodiscard]] qint32 Find(QStringView text, qint64 startIndex = 1, int compare = 0) const;
    // Gives back whole chunks of spare room until at most one chunk is left.
    void HeapMinimize();

private:
    // Makes room for `needed` characters, in whole chunks.
    void reserveFor(qint64 needed);
    void setCapacity(qint64 capacity);

    // Holds the content; its allocation is the capacity, so spare room costs no writes.
    std::vector<char16_t> m_buffer;
    qint32 m_capacity = 0;
    qint32 m_chunkSize = kDefaultChunkSize;
};

} // namespace common
