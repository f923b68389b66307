/*
 * Builds UTF-16 text in one contiguous vector while m_capacity separately records the room
 * reserved in chunk steps. Appending and inserting first pass through reserveFor, which checks the
 * size limit and picks the new capacity; setCapacity then allocates. Replacing the text computes
 * its own growth, without doubling. Positions are checked before the buffer is touched.
 */
#include "common/StringBuilder.h"

#include <algorithm>
#include <stdexcept>

namespace common {

namespace {

void requireSize(qint64 characters)
{
    if (characters > cStringBuilder::kMaxCharacters)
        throw std::overflow_error("cStringBuilder: size beyond 2^31 - 1 bytes");
}

void requireRange(bool inside)
{
    if (!inside)
        throw std::out_of_range("cStringBuilder: position or length outside the content");
}

} // namespace

void cStringBuilder::ChunkSize(qint64 chunkSize)
{
    requireSize(chunkSize);
    // Growth needs a positive step.
    if (chunkSize <= 0)
        throw std::invalid_argument("cStringBuilder: chunk size must be positive");
    m_chunkSize = static_cast<qint32>(chunkSize);
}

QString cStringBuilder::toString() const
{
    // The length is passed explicitly because the buffer holds no terminating zero.
    return QString(reinterpret_cast<const QChar*>(m_buffer.data()), Length());
}

void cStringBuilder::TheString(QStringView text)
{
    if (text.isEmpty()) {
        Clear();
        return;
    }
    requireSize(text.size());
    if (m_capacity < text.size()) {
        // Rounds the shortfall up to whole chunks: from capacity 0 with chunks of 8192, 10000
        // characters need 2, giving 16384.
        const qint64 chunks = (text.size() - m_capacity + m_chunkSize - 1) / m_chunkSize;
        setCapacity(std::min<qint64>(m_capacity + chunks * m_chunkSize, kMaxCharacters));
    }
    m_buffer.assign(text.utf16(), text.utf16() + text.size());
}

void cStringBuilder::Clear()
{
    // Swapping with an empty vector frees the allocation, which clear() would keep.
    std::vector<char16_t>().swap(m_buffer);
    m_capacity = 0;
}

void cStringBuilder::Append(QStringView text)
{
    if (text.isEmpty())
        return;
    // Widened to 64 bits before adding, so an oversized sum reaches the limit check instead of
    // overflowing.
    reserveFor(qint64(Length()) + text.size());
    m_buffer.insert(m_buffer.end(), text.utf16(), text.utf16() + text.size());
}

void cStringBuilder::AppendNL(QStringView text)
{
    Append(text);
    Append(u"\r\n");
}

void cStringBuilder::Insert(qint64 index, QStringView text)
{
    requireRange(index >= 0 && index <= Length());
    if (text.isEmpty())
        return;
    reserveFor(qint64(Length()) + text.size());
    m_buffer.insert(m_buffer.begin() + index, text.utf16(), text.utf16() + text.size());
}

void cStringBuilder::Remove(qint64 index, qint64 length)
{
    requireRange(index >= 0 && index <= Length());
    requireRange(length >= 0 && index + length <= Length());
    m_buffer.erase(m_buffer.begin() + index, m_buffer.begin() + index + length);
}

qint32 cStringBuilder::Find(QStringView text, qint64 startIndex, int compare) const
{
    // Turns the 1-based start into a 0-based offset; the result is shifted back by one, leaving 0
    // free for "not found".
    const qint64 from = std::max<qint64>(startIndex, 1) - 1;
    if (text.isEmpty() || from >= Length())
        return 0;
    const QStringView content(m_buffer.data(), Length());
    const Qt::CaseSensitivity sensitivity = compare == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const qsizetype found = content.indexOf(text, from, sensitivity);
    return found < 0 ? 0 : static_cast<qint32>(found + 1);
}

void cStringBuilder::HeapMinimize()
{
    qint64 capacity = m_capacity;
    // With capacity 32768, length 5000 and chunks of 8192 this stops at 8192. An empty text keeps
    // up to one chunk.
    while (capacity - Length() > m_chunkSize)
        capacity -= m_chunkSize;
    if (capacity == m_capacity)
        return;
    // Must come before setCapacity, since reserve never reduces an allocation.
    m_buffer.shrink_to_fit();
    setCapacity(capacity);
}

void cStringBuilder::reserveFor(qint64 needed)
{
    requireSize(needed);
    if (needed <= m_capacity)
        return;
    // At least doubling keeps a long run of appends linear; whole chunks keep the
    // capacity of a short text at one chunk.
    const qint64 wanted = std::max(needed, std::min<qint64>(2 * qint64(m_capacity), kMaxCharacters));
    // Capacity 8192 and 8193 needed: wanted is 16384, so one more chunk is added.
    const qint64 chunks = (wanted - m_capacity + m_chunkSize - 1) / m_chunkSize;
    setCapacity(std::min<qint64>(m_capacity + chunks * m_chunkSize, kMaxCharacters));
}

void cStringBuilder::setCapacity(qint64 capacity)
{
    // Reserving first leaves m_capacity unchanged if the allocation throws.
    m_buffer.reserve(static_cast<std::size_t>(capacity));
    m_capacity = static_cast<qint32>(capacity);
}

} // namespace common
