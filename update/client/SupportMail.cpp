/*
 * Turns a support request into a multipart mail text and stores it as a private draft file.
 * WriteSupportMail composes the whole text first, so a refused address or attachment name raises
 * before anything is created on disk, then makes a fresh folder and writes the file into it.
 * ComposeSupportMail checks the address and file names and encodes the display name, subject, body
 * and attachment data; content types and the boundary go in as given, so callers must pass plain
 * values.
 */
#include "update/client/SupportMail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace korvant {

namespace {

constexpr std::string_view cCrLf = "\r\n";
constexpr std::string_view cAddressSpecials = "\"<>(),;:\\[]";

// A header text as one RFC 2047 encoded word per chunk: nothing of it is read as syntax.
std::string EncodedWords(const std::string& aText) {
  std::string result;
  // 45 bytes give 60 base64 characters, so each word stays below the 75 a word may have.
  for (std::size_t at = 0; at < aText.size(); at += 45) {
    // A line break followed by a blank continues the same header: 100 bytes give three words of
    // 45, 45 and 10 bytes on three lines.
    if (!result.empty()) result += "\r\n ";
    const QByteArray chunk = QByteArray::fromStdString(aText.substr(at, 45)).toBase64();
    result += "=?UTF-8?B?" + chunk.toStdString() + "?=";
  }
  return result;
}

// Letters are compared by range rather than with isalnum, so the locale has no say. Quotes,
// blanks, slashes and line ends fail, which lets ComposeSupportMail put a name between quotes
// unescaped.
bool IsFileNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
}

// write may take only part of the text, so the loop goes on from done; after EINTR the same piece
// is tried again.
void WriteAllOrThrow(int aFd, const std::string& aText, const std::filesystem::path& aFile) {
  std::size_t done = 0;
  while (done < aText.size()) {
    const ssize_t n = ::write(aFd, aText.data() + done, aText.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "Cannot write " + aFile.string());
    }
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

bool IsPlainMailAddress(const std::string& aAddress) {
  const std::size_t at = aAddress.find('@');
  if (at == std::string::npos || at == 0 || at + 1 == aAddress.size() || aAddress.find('@', at + 1) != std::string::npos)
    return false;
  // Bytes of 0x80 and above fail whether char is signed or not: signed they are negative and fail
  // the first test, unsigned they fail the second.
  return std::all_of(aAddress.begin(), aAddress.end(), [](char c) {
    return c > ' ' && c < 0x7F && cAddressSpecials.find(c) == std::string_view::npos;
  });
}

std::string MailBase64(const std::string& aData) {
  const std::string encoded = QByteArray::fromStdString(aData).toBase64().toStdString();
  std::string result;
  // 57 bytes encode to exactly 76 characters and one line; 58 give 80 characters, a line of 76 and
  // one of 4. Empty data gives no line at all.
  result.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
  for (std::size_t at = 0; at < encoded.size(); at += 76) {
    result.append(encoded, at, 76);
    result += cCrLf;
  }
  return result;
}

std::string ComposeSupportMail(const TSupportMail& aMail, const std::string& aBoundary) {
  if (!IsPlainMailAddress(aMail.RecipientAddress))
    throw std::invalid_argument("The support address is no plain mail address");
  std::string to = "<" + aMail.RecipientAddress + ">";
  if (!aMail.RecipientName.empty()) to = EncodedWords(aMail.RecipientName) + "\r\n " + to;
  std::string text;
  text += "To: " + to + "\r\n";
  text += "Subject: " + EncodedWords(aMail.Subject) + "\r\n";
  text += "X-Unsent: 1\r\n";
  text += "MIME-Version: 1.0\r\n";
  text += "Content-Type: multipart/mixed; boundary=\"" + aBoundary + "\"\r\n";
  text += "\r\n";
  text += "--" + aBoundary + "\r\n";
  text += "Content-Type: text/plain; charset=UTF-8\r\n";
  text += "Content-Transfer-Encoding: base64\r\n\r\n";
  text += MailBase64(aMail.Body);
  for (const TSupportMailAttachment& attachment : aMail.Attachments) {
    // File names are ours ("update.log", "window.jpg"): plain tokens only.
    const std::string& name = attachment.FileName;
    if (name.empty() || name.size() > 60 || !std::all_of(name.begin(), name.end(), IsFileNameChar))
      throw std::invalid_argument("An attachment's name is no plain file name");
    text += "--" + aBoundary + "\r\n";
    text += "Content-Type: " + attachment.ContentType + ";\r\n name=\"" + name + "\"\r\n";
    text += "Content-Disposition: attachment;\r\n filename=\"" + name + "\"\r\n";
    text += "Content-Transfer-Encoding: base64\r\n\r\n";
    text += MailBase64(attachment.Data);
  }
  text += "--" + aBoundary + "--\r\n";
  return text;
}

std::filesystem::path WriteSupportMail(const TSupportMail& aMail, const std::filesystem::path& aParent) {
  const std::string text = ComposeSupportMail(aMail);
  std::string pattern = (aParent / "korvant-support-XXXXXX").string();
  // mkdtemp replaces the X's in pattern with a unique name and creates that folder, so pattern
  // holds the real path afterwards.
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "Cannot create a folder below " + aParent.string());
  // mkdtemp gives 0700 already; said again in case the platform's umask handling differs.
  ::chmod(pattern.c_str(), 0700);
  const std::filesystem::path file = std::filesystem::path(pattern) / "support-request.eml";
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "Cannot create " + file.string());
  try {
    WriteAllOrThrow(fd, text, file);
  } catch (...) {
    ::close(fd);
    std::filesystem::remove(file);
    throw;
  }
  // Some file systems report a failed write only at close, so its result decides whether the path
  // is returned.
  if (::close(fd) != 0) throw std::system_error(errno, std::generic_category(), "Cannot write " + file.string());
  return file;
}

}  // namespace korvant
