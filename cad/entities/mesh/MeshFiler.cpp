/*
 * Turns meshes and face groups into a tagged byte stream and back. The writer puts a tag byte
 * before each value and the reader demands that same tag, so both sides must make matching calls
 * in the same order, and a mismatch raises EMeshFilerError. Counts are checked against the bytes
 * left before a list is sized. Object lists build on these primitives: an item names its class,
 * the registry supplies the creator, and the new object reads its own fields.
 */
#include "cad/entities/mesh/MeshFiler.h"

#include <bit>
#include <cstring>
#include <map>

#include "core/FormatText.h"

namespace korvant {

namespace {

// Built at the first call, so a registration made during static initialisation finds the map
// ready. Map nodes do not move, so a creator pointer given out by FindPersistentClass stays valid
// while further classes are added.
std::map<std::string, TPersistentObjectCreator>& PersistentClasses() {
  static std::map<std::string, TPersistentObjectCreator> classes;
  return classes;
}

const char* TagName(TFilerTag aTag) {
  switch (aTag) {
    case TFilerTag::ftInteger: return "integer";
    case TFilerTag::ftString: return "string";
    case TFilerTag::ftBoolean: return "Boolean";
    case TFilerTag::ftListBegin: return "list begin";
    case TFilerTag::ftListEnd: return "list end";
    case TFilerTag::ftRaw: return "raw bytes";
    case TFilerTag::ftVectorList: return "vector list";
    case TFilerTag::ftVector4List: return "vector4 list";
    case TFilerTag::ftIntegerList: return "integer list";
    case TFilerTag::ftPoint2List: return "point list";
  }
  return "unknown value";
}

}  // namespace

void TPersistentObject::UnknownArchiveVersion(int aVersion) const {
  throw EMeshFilerError(ClassName() + " : unknown archive version " + std::to_string(aVersion));
}

void RegisterPersistentClass(const std::string& aClassName, TPersistentObjectCreator aCreate) {
  PersistentClasses()[aClassName] = std::move(aCreate);
}

const TPersistentObjectCreator* FindPersistentClass(const std::string& aClassName) {
  const auto it = PersistentClasses().find(aClassName);
  return it == PersistentClasses().end() ? nullptr : &it->second;
}

// ---- writer ----

void TMeshWriter::WriteInteger(std::int32_t aValue) {
  Tag(TFilerTag::ftInteger);
  FStream.WriteInt32(aValue);
}

// The count is in bytes, not characters: "ab" becomes the tag 2, the count 02 00 00 00 and the
// bytes 61 62, seven in all.
void TMeshWriter::WriteString(const std::string& aValue) {
  Tag(TFilerTag::ftString);
  FStream.WriteInt32(static_cast<std::int32_t>(aValue.size()));
  FStream.Write(aValue.data(), aValue.size());
}

void TMeshWriter::WriteBoolean(bool aValue) {
  Tag(TFilerTag::ftBoolean);
  FStream.WriteByte(aValue ? 1 : 0);
}

void TMeshWriter::WriteListBegin() { Tag(TFilerTag::ftListBegin); }
void TMeshWriter::WriteListEnd() { Tag(TFilerTag::ftListEnd); }

void TMeshWriter::WriteRaw(const void* aData, std::uint32_t aCount) {
  Tag(TFilerTag::ftRaw);
  FStream.WriteInt32(static_cast<std::int32_t>(aCount));
  FStream.Write(aData, aCount);
}

namespace {
// The count is of vectors, not floats; the tag written before it tells the reader how many floats
// each has. Two triples take 1 + 4 + 24 = 29 bytes with their tag.
template <class List>
void WriteFloats(TUniMemoryStream& aStream, const List& aList) {
  aStream.WriteInt32(aList.Count());
  for (const auto& v : aList)
    for (float f : v) aStream.WriteSingle(f);
}
}  // namespace

void TMeshWriter::WriteVectorList(const TAffineVectorList& aList) {
  Tag(TFilerTag::ftVectorList);
  WriteFloats(FStream, aList);
}

void TMeshWriter::WriteVector4List(const TVectorList& aList) {
  Tag(TFilerTag::ftVector4List);
  WriteFloats(FStream, aList);
}

void TMeshWriter::WriteIntegerList(const TMeshIndexList& aList) {
  Tag(TFilerTag::ftIntegerList);
  FStream.WriteInt32(aList.Count());
  for (std::int32_t i : aList) FStream.WriteInt32(i);
}

// ---- reader ----

void TMeshReader::Fail(const std::string& aWhat) const {
  // The position is where the stream stands now: on the offending byte for a wrong tag, as Expect
  // has not moved yet, but past the four count bytes for a bad count.
  throw EMeshFilerError(Format("Damaged mesh stream at byte %d: %s", {static_cast<int>(FStream.Position()), aWhat}));
}

// Looks at the next byte without consuming it, so that object lists can branch on it; the value is
// not checked to be a known tag.
TFilerTag TMeshReader::NextTag() {
  if (FStream.BytesLeft() < 1) Fail("the stream ends early");
  return static_cast<TFilerTag>(FStream.Bytes()[FStream.Position()]);
}

void TMeshReader::Expect(TFilerTag aTag) {
  const TFilerTag found = NextTag();
  if (found != aTag) Fail(std::string("expected ") + TagName(aTag) + ", found " + TagName(found));
  FStream.SetPosition(FStream.Position() + 1);
}

std::int32_t TMeshReader::ReadCount(std::size_t aItemSize) {
  if (FStream.BytesLeft() < 4) Fail("the stream ends early");
  const std::int32_t count = FStream.ReadInt32();
  // Dividing the bytes left, rather than multiplying the count, cannot overflow. With 100 bytes
  // left and items of 12 bytes, 8 items pass (100 / 12 = 8) and 9 are refused.
  if (count < 0 || (aItemSize != 0 && static_cast<std::uint64_t>(count) > FStream.BytesLeft() / aItemSize))
    Fail(Format("a count of %d does not fit the %d bytes left", {count, static_cast<int>(FStream.BytesLeft())}));
  return count;
}

std::int32_t TMeshReader::ReadInteger() {
  Expect(TFilerTag::ftInteger);
  if (FStream.BytesLeft() < 4) Fail("the stream ends early");
  return FStream.ReadInt32();
}

std::string TMeshReader::ReadString() {
  Expect(TFilerTag::ftString);
  const std::int32_t length = ReadCount(1);
  const std::uint8_t* bytes = FStream.ReadSpan(static_cast<std::size_t>(length));
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

bool TMeshReader::ReadBoolean() {
  Expect(TFilerTag::ftBoolean);
  if (FStream.BytesLeft() < 1) Fail("the stream ends early");
  const std::uint8_t value = FStream.ReadByte();
  if (value > 1) Fail("a Boolean other than 0 or 1");
  return value == 1;
}

void TMeshReader::ReadListBegin() { Expect(TFilerTag::ftListBegin); }
void TMeshReader::ReadListEnd() { Expect(TFilerTag::ftListEnd); }
// Raises at the end of the stream, so a loop waiting for the list end stops on truncated data.
bool TMeshReader::EndOfList() { return NextTag() == TFilerTag::ftListEnd; }

std::uint32_t TMeshReader::ReadRaw(void* aData, std::uint32_t aCapacity) {
  Expect(TFilerTag::ftRaw);
  const std::int32_t count = ReadCount(1);
  if (static_cast<std::uint32_t>(count) > aCapacity)
    Fail(Format("%d raw bytes where at most %d fit", {count, static_cast<int>(aCapacity)}));
  std::memcpy(aData, FStream.ReadSpan(static_cast<std::size_t>(count)), static_cast<std::size_t>(count));
  return static_cast<std::uint32_t>(count);
}

namespace {
template <std::size_t N, class List>
void ReadFloatItems(TUniMemoryStream& aStream, std::int32_t aCount, List& aList) {
  // The caller's ReadCount has already checked this span with an item size of N * 4 bytes, so the
  // two must agree.
  const std::uint8_t* bytes = aStream.ReadSpan(static_cast<std::size_t>(aCount) * N * 4);
  aList.resize(static_cast<std::size_t>(aCount));
  for (std::size_t i = 0; i < aList.size(); ++i) {
    for (std::size_t k = 0; k < N; ++k) {
      aList[i][k] = std::bit_cast<float>(LittleEndianAt<std::uint32_t>(bytes));
      bytes += 4;
    }
  }
}
}  // namespace

void TMeshReader::ReadVectorList(TAffineVectorList& aList) {
  Expect(TFilerTag::ftVectorList);
  ReadFloatItems<3>(FStream, ReadCount(12), aList);
}

void TMeshReader::ReadVector4List(TVectorList& aList) {
  Expect(TFilerTag::ftVector4List);
  ReadFloatItems<4>(FStream, ReadCount(16), aList);
}

// Has no counterpart in TMeshWriter. A stored pair 0.25, 0.5 becomes (0.25, 0.5, 0), from 8 bytes
// an item instead of 12.
void TMeshReader::ReadPoint2List(TAffineVectorList& aList) {
  Expect(TFilerTag::ftPoint2List);
  const std::int32_t count = ReadCount(8);
  const std::uint8_t* bytes = FStream.ReadSpan(static_cast<std::size_t>(count) * 8);
  aList.resize(static_cast<std::size_t>(count));
  for (auto& v : aList) {
    v = {std::bit_cast<float>(LittleEndianAt<std::uint32_t>(bytes)),
         std::bit_cast<float>(LittleEndianAt<std::uint32_t>(bytes + 4)), 0.0f};
    bytes += 8;
  }
}

void TMeshReader::ReadIntegerList(TMeshIndexList& aList) {
  Expect(TFilerTag::ftIntegerList);
  const std::int32_t count = ReadCount(4);
  const std::uint8_t* bytes = FStream.ReadSpan(static_cast<std::size_t>(count) * 4);
  aList.resize(static_cast<std::size_t>(count));
  for (auto& i : aList) {
    i = static_cast<std::int32_t>(LittleEndianAt<std::uint32_t>(bytes));
    bytes += 4;
  }
}

// ---- object lists ----

void ReadPersistentObjectList(TMeshReader& aReader,
                              const std::function<TPersistentObject&(std::unique_ptr<TPersistentObject>)>& aAdopt) {
  const std::int32_t version = aReader.ReadInteger();
  if (version != 0) throw EMeshFilerError("TPersistentObjectList : unknown archive version " + std::to_string(version));
  aReader.ReadListBegin();
  // Creators in the order their classes were first named; an item's number is an index into this
  // list. Items of classes A, B, A are stored as "A", "B", 0. The table belongs to one list, so a
  // nested list starts its own numbering.
  std::vector<const TPersistentObjectCreator*> classes;
  while (!aReader.EndOfList()) {
    const TPersistentObjectCreator* creator = nullptr;
    switch (aReader.NextTag()) {
      case TFilerTag::ftString: {
        const std::string name = aReader.ReadString();
        creator = FindPersistentClass(name);
        if (creator == nullptr) throw EMeshFilerError("Class " + name + " not found");
        classes.push_back(creator);
        break;
      }
      case TFilerTag::ftInteger: {
        const std::int32_t number = aReader.ReadInteger();
        if (number < 0 || static_cast<std::size_t>(number) >= classes.size())
          throw EMeshFilerError("Broken ObjectList archive");
        creator = classes[static_cast<std::size_t>(number)];
        break;
      }
      default:
        throw EMeshFilerError("Broken ObjectList archive");
    }
    // The reader stands just past the class entry. ReadFromFiler has to consume exactly the item's
    // own fields, or the next round takes a leftover value for a class entry.
    aAdopt((*creator)()).ReadFromFiler(aReader);
  }
  aReader.ReadListEnd();
}

TObjectListWriter::TObjectListWriter(TMeshWriter& aWriter) : FWriter(aWriter) {
  FWriter.WriteInteger(0);
  FWriter.WriteListBegin();
}

void TObjectListWriter::WriteItem(const TPersistentObject& aItem) {
  // An object that writes itself as another class shares that class's number. New names are
  // appended in writing order, which is the numbering ReadPersistentObjectList rebuilds.
  const std::string name = aItem.FilerClassName();
  for (std::size_t i = 0; i < FClasses.size(); ++i) {
    if (FClasses[i] == name) {
      FWriter.WriteInteger(static_cast<std::int32_t>(i));
      aItem.WriteToFiler(FWriter);
      return;
    }
  }
  FClasses.push_back(name);
  FWriter.WriteString(name);
  aItem.WriteToFiler(FWriter);
}

// Needed once after the last item, as nothing else writes the end marker that the reader's loop
// stops at.
void TObjectListWriter::Finish() { FWriter.WriteListEnd(); }

}  // namespace korvant
