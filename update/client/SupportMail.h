#pragma once
// The support request as a prepared e-mail (stands in for the platform's simple mail interface):
// an RFC 5322 message with "X-Unsent: 1", which mail programs open as a draft to send. The body
// and every attachment are base64, the recipient's display name an encoded word, so no text of
// the user, the service or the settings can add a header line.

#include <filesystem>
#include <string>
#include <vector>

namespace korvant {

struct TSupportMailAttachment {
  std::string FileName;  // the name the recipient sees; no folder
  std::string ContentType;
  std::string Data;
};

struct TSupportMail {
  std::string RecipientAddress;
  std::string RecipientName;
  std::string Subject;
  std::string Body;  // UTF-8
  std::vector<TSupportMailAttachment> Attachments;
};

// An address the message can carry: one "@" between non-empty parts of printable ASCII without
// blanks, quotes, angle brackets, parentheses, commas, semicolons or backslashes.
bool IsPlainMailAddress(const std::string& aAddress);
// The message text with CR LF line ends; aBoundary separates the parts (it must not occur in
// base64 text, so it holds a character base64 never uses). Raises std::invalid_argument for an
// address IsPlainMailAddress refuses.
std::string ComposeSupportMail(const TSupportMail& aMail, const std::string& aBoundary = "=_korvant_support_part");
// Base64 in lines of 76 characters, each ended by CR LF.
std::string MailBase64(const std::string& aData);
// Writes the message as "support-request.eml" into a new folder below aParent that only the
// user may enter (0700), the file itself 0600; the file's path. Raises on failure.
std::filesystem::path WriteSupportMail(const TSupportMail& aMail, const std::filesystem::path& aParent);

}  // namespace korvant
