#pragma once
// A binary image of instances in the caller's memory buffer: which instances exist, with their
// classes and ids, and each one's own state as its TInstance::WriteSnapshot writes it. Values
// are raw little-endian copies; references are cookies, small numbers that the writer hands out
// per object and the reader translates back to live objects (TSnapshotWriter, TSnapshotReader).
//
// Every read is checked against what the buffer holds and every write against its capacity: the
// first one that does not fit asserts and marks the snapshot as failed; from then on writes store
// nothing and reads answer zeros, so that a class's ReadSnapshot never runs past the buffer.
#include "TAV/Core/Array.h"
#include "TAV/Core/Context.h"
#include "TAV/Core/FactoryTables.h"
#include "TAV/Core/Map.h"

#include <cstddef>
#include <cstdint>
#include <span>

class IRefable;

inline constexpr uint32_t SNAPSHOT_MARKER = 0xDEADCAFE;

class TSnapshot {
public:
    // Strings hold at most this many characters; a destination needs one more for the NUL.
    static constexpr uint32_t MAX_STRING_LENGTH = 1024;

    explicit TSnapshot(std::span<uint8_t> buffer);
    TSnapshot(const TSnapshot&) = delete;
    TSnapshot& operator=(const TSnapshot&) = delete;

    void Write(uint32_t nWord);
    void Write(uint8_t nByte);
    void WriteBytes(const void* pData, size_t nSize);
    // False, with the value 0, when the snapshot holds no more.
    bool Read(uint32_t& rWord);
    bool Read(uint8_t& rByte);
    bool ReadBytes(void* pData, size_t nSize);

    // A u32 length, then the characters without terminator. Asserts on a longer text and writes
    // an empty one instead.
    void WriteString(const char* pText);
    // Reads a string and appends a NUL. A stored length over the limit or the destination's room
    // fails the snapshot and leaves an empty text.
    bool ReadString(std::span<char> text);

    void WriteMarker();
    // Reads a word and asserts that it is the marker; another word fails the snapshot.
    bool CheckMarker(uint32_t nMarker = SNAPSHOT_MARKER);

    // References: the object's cookie, 0 for NULL.
    void WriteObject(const IRefable* pObject);
    // The object that the cookie stands for. A cookie that stands for nothing asserts in a full
    // snapshot; in a partial one the object may lie outside the snapshot, and the answer is NULL.
    IRefable* ReadObject();
    // Methods (of delegates): the method's cookie, 0 for none.
    void WriteMethod(TMethod pMethod);
    TMethod ReadMethod();

    // Objects outside the snapshot that references may name, registered in the same order on
    // the writing and the reading side.
    void AddExternalRefableObject(IRefable* pObject);

    TContextMask GetContextMask() const { return m_nContextMask; }
    bool IsPartial() const { return m_bPartial; }
    // A read ran past the end, a write past the capacity, or the data proved bad.
    bool HasFailed() const { return m_bFailed; }
    // Bytes written or read so far.
    size_t GetSize() const { return static_cast<size_t>(m_pData - m_pBuffer); }

protected:
    // The cookie of an object or method, handed out on first use; 0 for NULL.
    uint32_t GiveCookie(const void* pObject);
    uint32_t GiveCookie(TMethod pMethod);
    // What a cookie read back stands for.
    void MapCookie(uint32_t nCookie, IRefable* pObject);
    void MapMethodCookie(uint32_t nCookie, TMethod pMethod);
    // Marks the snapshot as failed; answers false.
    bool Fail();

    uint8_t* m_pData;
    uint8_t* m_pBuffer;
    size_t m_nMaxSize;
    TContextMask m_nContextMask = 0;
    bool m_bPartial = false;
    TArray<IRefable*> m_aExternalRefableObjects;

private:
    // Room for nSize more bytes; asserts and fails the snapshot once when there is none.
    bool HasRoom(size_t nSize, bool bWriting);

    bool m_bFailed = false;
    // Writing: objects and methods already given cookies (a method's cookie is its index + 1).
    TMap<const void*, uint32_t> m_ObjectCookies{257};
    TArray<TMethod> m_aMethodCookies;
    uint32_t m_nNextCookie = 1;
    // Reading: what each cookie stands for.
    TMap<uint32_t, IRefable*> m_CookieObjects{257};
    TMap<uint32_t, TMethod> m_CookieMethods{257};
};
