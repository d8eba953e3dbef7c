#pragma once
// One HTTP client on libcurl for the update programs' downloads: HEAD and GET of a single URL,
// the body streamed into a file. Every transfer has a connect time-out and a stall limit, only
// http and https are spoken (also on redirects), TLS is always verified, plain http is accepted
// only for a loopback host, and no body larger than the largest packed file is fetched.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korvant {

// A transfer that could not be carried out (no connection, time-out, truncated body, refused URL).
class EHttpTransferError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// OnAbort asked the transfer to end.
class EHttpAborted : public EHttpTransferError {
 public:
  using EHttpTransferError::EHttpTransferError;
};

// The server's certificate did not verify.
class EHttpCertificateError : public EHttpTransferError {
 public:
  using EHttpTransferError::EHttpTransferError;
};

// The body is larger than the largest file the service fetches.
class EHttpTooLarge : public EHttpTransferError {
 public:
  using EHttpTransferError::EHttpTransferError;
};

// The URL is not one the service downloads from.
class EHttpRefusedUrl : public EHttpTransferError {
 public:
  using EHttpTransferError::EHttpTransferError;
};

// The server answered the GET with an error status.
class EHttpProtocolError : public std::runtime_error {
 public:
  EHttpProtocolError(long aErrorCode, const std::string& aMessage)
      : std::runtime_error(aMessage), fErrorCode(aErrorCode) {}
  long ErrorCode() const { return fErrorCode; }

 private:
  long fErrorCode;
};

struct THttpResponse {
  long ResponseCode = 0;
  std::string ResponseText;         // the status line's reason phrase
  std::int64_t ContentLength = -1;  // -1 when the response announced none
  bool Chunked = false;             // Transfer-Encoding contains "chunked"
  std::string ETag;                 // validators of the body, for a later resume with If-Range
  std::string LastModified;
  std::int64_t RangeStart = -1;     // first byte of a 206 answer (Content-Range), else -1
  std::int64_t RangeTotal = -1;     // the whole file's size a 206 answer names, -1 when "*"
};

// Where a resumed GET starts and the validator that must still hold for the stored bytes.
struct THttpResume {
  std::int64_t Offset = 0;
  std::string IfRange;  // ETag or Last-Modified of the stored bytes; empty sends no If-Range
};

struct THttpProxy {
  // The authentication schemes the proxy may ask for; with Auth and none of them, Basic.
  enum TScheme : std::uint32_t { psBasic = 1, psDigest = 2, psNTLM = 4, psNegotiate = 8 };

  std::string Address;
  std::int32_t Port = 0;
  bool Auth = false;
  std::uint32_t Schemes = 0;
  std::string Username;
  std::string Password;
};

class THttpTransfer {
 public:
  // The largest packed file the container allows: 2^31 - 1 bytes of data and its 352-byte header.
  static constexpr std::int64_t cMaxDownloadSize = std::int64_t{2147483647} + 352;
  // The most redirects one request follows.
  static constexpr int cMaxRedirects = 10;

  THttpTransfer();
  ~THttpTransfer();
  THttpTransfer(const THttpTransfer&) = delete;
  THttpTransfer& operator=(const THttpTransfer&) = delete;

  // Called on every chunk of a GET body with the bytes received so far for this request.
  std::function<void(std::int64_t aBytesReceived, const THttpResponse& aResponse)> OnWork;
  // Called with the response's headers before the first body byte is written.
  std::function<void(const THttpResponse& aResponse)> OnHeaders;
  // Polled during a transfer: answering true ends it with EHttpAborted.
  std::function<bool()> OnAbort;
  std::chrono::seconds ConnectTimeout{30};
  std::chrono::seconds StallLimit{60};  // an attempt ends when no byte arrived for this long

  // The credentials are handed to libcurl and the given copy is zeroed.
  void SetProxy(THttpProxy aProxy);
  void ClearProxy();

  // Any status code is returned; only transfer failures raise EHttpTransferError.
  THttpResponse Head(const std::string& aUrl);
  // Streams the body into aFileName (created or truncated). An error status raises
  // EHttpProtocolError, a failed transfer EHttpTransferError; in both cases aFileName is removed.
  THttpResponse Get(const std::string& aUrl, const std::string& aFileName);

  // Continues aFileName from aResume.Offset with a Range request; a 206 that starts at that
  // offset appends, a 200 starts the file again from zero. The bytes already in the file stay on
  // a failed transfer (so the next attempt continues), an error status raises EHttpProtocolError.
  THttpResponse Resume(const std::string& aUrl, const std::string& aFileName, const THttpResume& aResume);

  // Raises EHttpTransferError unless the URL is https, or http to 127.0.0.0/8 or ::1.
  static void CheckUrl(std::string_view aUrl);
  // Percent-encodes the bytes a URL may not hold as they are (blanks, controls, non-ASCII ...);
  // the URL's structure and existing escapes stay.
  static std::string EncodeUrl(std::string_view aUrl);

 private:
  struct TImpl;
  std::unique_ptr<TImpl> fImpl;

  THttpResponse Perform(const std::string& aUrl, bool aHead, std::FILE* aFile, const THttpResume* aResume = nullptr);
};

}  // namespace korvant
