#pragma once
// The binary filer of the mesh stream (GLSM): the persistent-object base of meshes and face groups
// with its registry by class name, and the writer and reader of the stream's primitives.
//
// Encoding, little-endian throughout: every primitive starts with one tag byte.
//   1 integer        int32
//   2 string         uint32 byte count, then that many bytes of UTF-8
//   3 Boolean        one byte, 0 or 1
//   4 list begin     nothing more
//   5 list end       nothing more
//   6 raw bytes      uint32 count, then the bytes
//   7 vector list    int32 count, then count float32 triples
//   8 vector4 list   int32 count, then count float32 quadruples
//   9 integer list   int32 count, then count int32
//  10 point2 list    int32 count, then count float32 pairs (light-map coordinates of old streams)
// Streams written by other programs in other encodings do not read.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "cad/entities/mesh/MeshLists.h"
#include "uniobject/UniMemoryStream.h"

namespace korvant {

// A damaged or foreign mesh stream; the message says what and where.
class EMeshFilerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TMeshWriter;
class TMeshReader;

class TPersistentObject {
 public:
  virtual ~TPersistentObject() = default;
  // The name the stream stores for the object's class and the registry creates it by.
  virtual std::string ClassName() const = 0;
  // The class the stream names for the object: its own, unless it writes itself as another.
  virtual std::string FilerClassName() const { return ClassName(); }
  virtual void WriteToFiler(TMeshWriter& aWriter) const = 0;
  virtual void ReadFromFiler(TMeshReader& aReader) = 0;
  // Raises the filer error for a section version the class does not read.
  [[noreturn]] void UnknownArchiveVersion(int aVersion) const;
};

using TPersistentObjectCreator = std::function<std::unique_ptr<TPersistentObject>()>;

// The classes a stream may name, by class name: meshes and the face-group classes.
void RegisterPersistentClass(const std::string& aClassName, TPersistentObjectCreator aCreate);
// nullptr when the name is not registered.
const TPersistentObjectCreator* FindPersistentClass(const std::string& aClassName);

enum class TFilerTag : std::uint8_t {
  ftInteger = 1,
  ftString,
  ftBoolean,
  ftListBegin,
  ftListEnd,
  ftRaw,
  ftVectorList,
  ftVector4List,
  ftIntegerList,
  ftPoint2List
};

class TMeshWriter {
 public:
  explicit TMeshWriter(TUniMemoryStream& aStream) : FStream(aStream) {}
  void WriteInteger(std::int32_t aValue);
  void WriteString(const std::string& aValue);
  void WriteBoolean(bool aValue);
  void WriteListBegin();
  void WriteListEnd();
  void WriteRaw(const void* aData, std::uint32_t aCount);
  void WriteVectorList(const TAffineVectorList& aList);
  void WriteVector4List(const TVectorList& aList);
  void WriteIntegerList(const TMeshIndexList& aList);

 private:
  void Tag(TFilerTag aTag) { FStream.WriteByte(static_cast<std::uint8_t>(aTag)); }
  TUniMemoryStream& FStream;
};

// Reads what the writer wrote. Every count and length is checked against the bytes left before
// anything is reserved; a wrong tag or a short stream raises EMeshFilerError.
class TMeshReader {
 public:
  explicit TMeshReader(TUniMemoryStream& aStream) : FStream(aStream) {}
  std::int32_t ReadInteger();
  std::string ReadString();
  bool ReadBoolean();
  void ReadListBegin();
  void ReadListEnd();
  // The list-end marker comes next (not read).
  bool EndOfList();
  TFilerTag NextTag();
  // Reads up to aCapacity bytes into aData; a larger count is refused.
  std::uint32_t ReadRaw(void* aData, std::uint32_t aCapacity);
  void ReadVectorList(TAffineVectorList& aList);
  void ReadVector4List(TVectorList& aList);
  void ReadIntegerList(TMeshIndexList& aList);
  // A list of float pairs (S, T) read as (S, T, 0).
  void ReadPoint2List(TAffineVectorList& aList);

  std::size_t Position() const { return FStream.Position(); }
  [[noreturn]] void Fail(const std::string& aWhat) const;

 private:
  void Expect(TFilerTag aTag);
  std::int32_t ReadCount(std::size_t aItemSize);
  TUniMemoryStream& FStream;
};

// Reads an object list: version 0, list begin, per item a class name (first occurrence) or the
// number of a class named before, the item's fields, list end. aAdopt takes each new item into the
// list before it reads its fields (raising for a class that does not belong there, so that no item
// of a wrong class reads, and nesting stays bounded) and answers the adopted item.
void ReadPersistentObjectList(TMeshReader& aReader,
                              const std::function<TPersistentObject&(std::unique_ptr<TPersistentObject>)>& aAdopt);
// Writes the list's header, items and end; aItems yields the items in order.
class TObjectListWriter {
 public:
  explicit TObjectListWriter(TMeshWriter& aWriter);
  void WriteItem(const TPersistentObject& aItem);
  void Finish();

 private:
  TMeshWriter& FWriter;
  std::vector<std::string> FClasses;
};

}  // namespace korvant
