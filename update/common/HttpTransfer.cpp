/*
 * Runs HEAD, GET and resumed GET requests on one reused curl handle and streams bodies into a
 * file. Head, Get and Resume all end in Perform, which sets the options, follows redirects itself
 * and turns curl's result into an exception or a response. While curl_easy_perform runs, the
 * static callbacks of TImpl collect headers, write the body and poll for an abort; they share
 * their state with Perform through fImpl. When a callback refuses data it leaves a flag behind,
 * since curl itself reports only a write error. Get removes its file on failure, while Resume
 * keeps the stored bytes for another attempt.
 */
#include "update/common/HttpTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <filesystem>

namespace korvant {

namespace {

struct TCurlUrlDeleter {
  void operator()(CURLU* aUrl) const { curl_url_cleanup(aUrl); }
};
// Texts returned by curl_url_get belong to the caller and must be released with curl_free.
struct TCurlStringDeleter {
  void operator()(char* aText) const { curl_free(aText); }
};

// A part the URL lacks comes back as an empty text, which matches none of the schemes or hosts
// CheckUrl accepts.
std::string UrlPart(CURLU* aUrl, CURLUPart aPart) {
  char* raw = nullptr;
  if (curl_url_get(aUrl, aPart, &raw, 0) != CURLUE_OK) return {};
  std::unique_ptr<char, TCurlStringDeleter> text(raw);
  return text.get();
}

std::string LowerCase(std::string aText) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char may hold for non-ASCII bytes.
  std::transform(aText.begin(), aText.end(), aText.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return aText;
}

bool IsLoopbackHost(const std::string& aHost) {
  if (aHost == "[::1]") return true;
  // 127.0.0.0/8 written as a dotted address.
  if (aHost.rfind("127.", 0) != 0) return false;
  return std::all_of(aHost.begin(), aHost.end(), [](char c) { return c == '.' || std::isdigit(static_cast<unsigned char>(c)); });
}

void ZeroString(std::string& aText) {
  std::fill(aText.begin(), aText.end(), '\0');
  aText.clear();
}

}  // namespace

// State of the request in progress, handed to the curl callbacks as their user pointer. Perform
// resets it at the start, so nothing from an earlier request on the same handle leaks into the
// next.
struct THttpTransfer::TImpl {
  CURL* Handle = nullptr;
  bool HasProxy = false;
  THttpResponse Response;
  // Body bytes written by this request; the bytes a resumed file already held are not included.
  std::int64_t Received = 0;
  bool TooLarge = false;
  // Not owned: points to the file Get opened or to the one in ResumeHandle, and is null while
  // there is nothing to write to.
  std::FILE* File = nullptr;
  // A resumed GET opens its file only when the answer shows whether it appends or starts anew.
  const THttpResume* Resume = nullptr;
  std::string ResumeFile;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> ResumeHandle{nullptr, &std::fclose};
  // Set when a 206 starts at another offset than the one asked for, so Perform can tell this from
  // a failed write.
  bool BadRange = false;
  bool HeadersReported = false;
  THttpTransfer* Owner = nullptr;
  // curl keeps the pointer to this buffer, so it has to live as long as the handle can use it.
  char ErrorBuffer[CURL_ERROR_SIZE] = {};

  // curl calls this for each header line, including the status line and the blank line at the end.
  // Returning anything but the full length would make curl fail the transfer.
  static std::size_t OnHeader(char* aData, std::size_t aSize, std::size_t aCount, void* aUser) {
    auto* self = static_cast<TImpl*>(aUser);
    const std::size_t length = aSize * aCount;
    std::string line(aData, length);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
      // A new response (after a redirect or a 100 Continue): forget the previous one's headers.
      self->Response = THttpResponse{};
      // The reason phrase follows the second blank: "HTTP/1.1 404 Not Found" gives "Not Found". A
      // status line without a second blank leaves the text empty.
      const auto first = line.find(' ');
      const auto second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
      if (second != std::string::npos) self->Response.ResponseText = line.substr(second + 1);
    } else if (const auto colon = line.find(':'); colon != std::string::npos) {
      const std::string name = LowerCase(line.substr(0, colon));
      const std::string value = LowerCase(line.substr(colon + 1));
      if (name == "transfer-encoding" && value.find("chunked") != std::string::npos) self->Response.Chunked = true;
      // The validators keep their case, because an ETag must be sent back exactly as received;
      // only the chunked test uses the lower-cased value.
      const std::string raw = Trimmed(line.substr(colon + 1));
      if (name == "etag") self->Response.ETag = raw;
      if (name == "last-modified") self->Response.LastModified = raw;
      if (name == "content-range") ParseContentRange(raw, self->Response);
    }
    return length;
  }

  static std::string Trimmed(const std::string& aText) {
    const auto first = aText.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return aText.substr(first, aText.find_last_not_of(" \t") - first + 1);
  }

  // "bytes <first>-<last>/<total>" or ".../*".
  static void ParseContentRange(const std::string& aValue, THttpResponse& aResponse) {
    if (aValue.rfind("bytes ", 0) != 0) return;
    const char* begin = aValue.data() + 6;
    const char* end = aValue.data() + aValue.size();
    std::int64_t first = -1;
    const auto [afterFirst, firstError] = std::from_chars(begin, end, first);
    if (firstError != std::errc{}) return;
    aResponse.RangeStart = first;
    const char* slash = std::find(afterFirst, end, '/');
    std::int64_t total = -1;
    if (slash != end && std::from_chars(slash + 1, end, total).ec == std::errc{}) aResponse.RangeTotal = total;
  }

  // Runs at most once per request: from OnBody before the resumed file is opened, or from Perform
  // when no body byte got that far. The status code is fetched here because OnHeader does not
  // parse it.
  void ReportHeaders() {
    if (HeadersReported) return;
    HeadersReported = true;
    curl_easy_getinfo(Handle, CURLINFO_RESPONSE_CODE, &Response.ResponseCode);
    if (Owner->OnHeaders) Owner->OnHeaders(Response);
  }

  // Opens the resumed file on the first body byte: appends to a 206 from the stored offset,
  // starts anew on a 200; false when the answer does not fit the stored bytes.
  bool OpenResumeFile(long aCode) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (aCode == 206) {
      // A 206 without a usable Content-Range has RangeStart -1 and is refused here too. Appending
      // a range from elsewhere would corrupt the file without any visible error.
      if (Response.RangeStart != Resume->Offset) {
        BadRange = true;
        return false;
      }
      // Append mode writes at the end of the file, so bytes beyond the offset have to go first.
      // With 1200 bytes stored and an offset of 1000, the last 200 are cut off and fetched again.
      fs::resize_file(ResumeFile, static_cast<std::uintmax_t>(Resume->Offset), ec);
      if (ec) return false;
      ResumeHandle.reset(std::fopen(ResumeFile.c_str(), "ab"));
    } else {
      ResumeHandle.reset(std::fopen(ResumeFile.c_str(), "wb"));
    }
    File = ResumeHandle.get();
    return File != nullptr;
  }

  // A non-zero answer makes curl stop with CURLE_ABORTED_BY_CALLBACK, which Perform turns into
  // EHttpAborted. curl also calls this while no data arrives, so a stalled transfer can be
  // stopped.
  static int OnProgress(void* aUser, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* self = static_cast<TImpl*>(aUser);
    return self->Owner->OnAbort && self->Owner->OnAbort() ? 1 : 0;
  }

  // Returning less than the chunk's length tells curl to fail the transfer. The full length is
  // also returned for data that is dropped on purpose, so that the request can finish normally.
  static std::size_t OnBody(char* aData, std::size_t aSize, std::size_t aCount, void* aUser) {
    auto* self = static_cast<TImpl*>(aUser);
    const std::size_t length = aSize * aCount;
    long code = 0;
    curl_easy_getinfo(self->Handle, CURLINFO_RESPONSE_CODE, &code);
    if (code >= 300) return length;  // an error page or a redirect's page is not written into the file
    if (self->Resume != nullptr && self->File == nullptr) {
      self->ReportHeaders();
      if (!self->OpenResumeFile(code)) return 0;
    }
    if (self->File == nullptr) return length;
    // The limit applies to the whole file, so a 206 counts the stored bytes as well: offset 1000
    // plus a first chunk of 500 is checked as 1500. A 200 starts from zero and counts only its own
    // bytes.
    const std::int64_t before = code == 206 && self->Resume != nullptr ? self->Resume->Offset : 0;
    if (before + self->Received + static_cast<std::int64_t>(length) > cMaxDownloadSize) {
      self->TooLarge = true;
      return 0;  // aborts the transfer
    }
    if (std::fwrite(aData, 1, length, self->File) != length) return 0;
    self->Received += static_cast<std::int64_t>(length);
    if (self->Owner->OnWork) {
      // Stays -1 when the server announced no length, so OnWork can tell an unknown size from an
      // empty body.
      curl_off_t announced = -1;
      curl_easy_getinfo(self->Handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
      self->Response.ContentLength = announced;
      self->Owner->OnWork(self->Received, self->Response);
    }
    return length;
  }
};

THttpTransfer::THttpTransfer() : fImpl(std::make_unique<TImpl>()) {
  fImpl->Handle = curl_easy_init();
  if (fImpl->Handle == nullptr) throw EHttpTransferError("The HTTP client could not be created");
  fImpl->Owner = this;
}

// The handle goes first, while the error buffer it points to still exists in fImpl.
THttpTransfer::~THttpTransfer() { curl_easy_cleanup(fImpl->Handle); }

void THttpTransfer::SetProxy(THttpProxy aProxy) {
  CURL* h = fImpl->Handle;
  curl_easy_setopt(h, CURLOPT_PROXY, aProxy.Address.c_str());
  curl_easy_setopt(h, CURLOPT_PROXYPORT, static_cast<long>(aProxy.Port));
  if (aProxy.Auth) {
    unsigned long schemes = 0;
    // The bits are translated one by one and curl picks among those the proxy offers. Schemes 6
    // allows Digest and NTLM but not Basic; 0 falls back to Basic alone.
    if (aProxy.Schemes == 0 || (aProxy.Schemes & THttpProxy::psBasic)) schemes |= CURLAUTH_BASIC;
    if (aProxy.Schemes & THttpProxy::psDigest) schemes |= CURLAUTH_DIGEST;
    if (aProxy.Schemes & THttpProxy::psNTLM) schemes |= CURLAUTH_NTLM;
    if (aProxy.Schemes & THttpProxy::psNegotiate) schemes |= CURLAUTH_NEGOTIATE;
    curl_easy_setopt(h, CURLOPT_PROXYAUTH, schemes);
    curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, aProxy.Username.c_str());
    curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, aProxy.Password.c_str());
  }
  // libcurl keeps copies of its own; ours do not linger in memory.
  ZeroString(aProxy.Username);
  ZeroString(aProxy.Password);
  fImpl->HasProxy = true;
}

void THttpTransfer::ClearProxy() {
  // An empty proxy text switches off the environment's proxy as well.
  curl_easy_setopt(fImpl->Handle, CURLOPT_PROXY, "");
  fImpl->HasProxy = false;
}

void THttpTransfer::CheckUrl(std::string_view aUrl) {
  // curl's own parser reads the URL, so the check sees the same scheme and host as the transfer.
  // With no flags given, a URL without a scheme is an error instead of being guessed.
  std::unique_ptr<CURLU, TCurlUrlDeleter> url(curl_url());
  const std::string text(aUrl);
  if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
    throw EHttpRefusedUrl("Not a valid URL: " + text);
  const std::string scheme = LowerCase(UrlPart(url.get(), CURLUPART_SCHEME));
  if (scheme == "https") return;
  if (scheme == "http" && IsLoopbackHost(UrlPart(url.get(), CURLUPART_HOST))) return;
  throw EHttpRefusedUrl("Downloads are only accepted over https: " + text);
}

std::string THttpTransfer::EncodeUrl(std::string_view aUrl) {
  static constexpr char cHex[] = "0123456789ABCDEF";
  std::string result;
  result.reserve(aUrl.size());
  for (const char c : aUrl) {
    const auto byte = static_cast<unsigned char>(c);
    // A blank becomes %20 and the UTF-8 bytes C3 A9 become %C3%A9. The percent sign is not in the
    // list, so existing escapes are not encoded twice.
    if (byte <= 0x20 || byte >= 0x7F || std::strchr("\"<>\\^`{|}", c) != nullptr) {
      result += '%';
      result += cHex[byte >> 4];
      result += cHex[byte & 0x0F];
    } else {
      result += c;
    }
  }
  return result;
}

THttpResponse THttpTransfer::Head(const std::string& aUrl) { return Perform(aUrl, true, nullptr); }

THttpResponse THttpTransfer::Get(const std::string& aUrl, const std::string& aFileName) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(aFileName.c_str(), "wb"), &std::fclose);
  if (!file) throw EHttpTransferError("Cannot create " + aFileName);
  try {
    THttpResponse response = Perform(aUrl, false, file.get());
    // Data may still sit in the stdio buffer, so a full disk can show up only here, before success
    // is reported.
    if (std::fflush(file.get()) != 0) throw EHttpTransferError("Cannot write " + aFileName);
    // Thrown inside the try block, so the empty file left by an error answer is removed as well.
    if (response.ResponseCode >= 300)
      throw EHttpProtocolError(response.ResponseCode, "HTTP " + std::to_string(response.ResponseCode) + " " +
                                                          response.ResponseText);
    return response;
  } catch (...) {
    // The file is closed before it is removed, because some systems refuse to delete an open file.
    file.reset();
    std::error_code ec;
    std::filesystem::remove(aFileName, ec);
    throw;
  }
}

THttpResponse THttpTransfer::Resume(const std::string& aUrl, const std::string& aFileName,
                                   const THttpResume& aResume) {
  // Set before Perform, because OnBody opens the file by this name while the transfer is running.
  fImpl->ResumeFile = aFileName;
  THttpResponse response;
  try {
    response = Perform(aUrl, false, nullptr, &aResume);
  } catch (...) {
    // Closing writes out what has arrived, so the next attempt can continue from there. The Resume
    // pointer refers to the caller's argument and must not outlive this call.
    fImpl->ResumeHandle.reset();
    fImpl->Resume = nullptr;
    throw;
  }
  const bool opened = fImpl->ResumeHandle != nullptr;
  const bool flushed = !opened || std::fflush(fImpl->ResumeHandle.get()) == 0;
  fImpl->ResumeHandle.reset();
  fImpl->Resume = nullptr;
  if (!flushed) throw EHttpTransferError("Cannot write " + aFileName);
  // OnBody drops the body of such an answer without opening the file, so the stored bytes are
  // unchanged when this is thrown.
  if (response.ResponseCode >= 300)
    throw EHttpProtocolError(response.ResponseCode,
                             "HTTP " + std::to_string(response.ResponseCode) + " " + response.ResponseText);
  // An empty body never opened the file: a 200 still means "the file is empty".
  if (!opened && response.ResponseCode == 200) {
    // Without this step the old bytes would remain although the server now has an empty file.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> empty(std::fopen(aFileName.c_str(), "wb"), &std::fclose);
    if (!empty) throw EHttpTransferError("Cannot create " + aFileName);
  }
  return response;
}

THttpResponse THttpTransfer::Perform(const std::string& aUrl, bool aHead, std::FILE* aFile,
                                     const THttpResume* aResume) {
  CheckUrl(aUrl);
  CURL* h = fImpl->Handle;
  fImpl->Response = THttpResponse{};
  fImpl->Received = 0;
  fImpl->TooLarge = false;
  fImpl->BadRange = false;
  fImpl->HeadersReported = false;
  fImpl->Resume = aResume;
  fImpl->File = aFile;
  fImpl->ErrorBuffer[0] = '\0';
  // Taken from the first URL and kept for all hops, so a chain that began with https can never
  // drop to http later.
  const bool secureOnly = LowerCase(aUrl.substr(0, 6)) == "https:";
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed here, not by curl: every hop passes CheckUrl before its request
  // is sent.
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(ConnectTimeout.count()));
  // Ends the transfer when it stays below one byte per second for StallLimit. There is no limit on
  // the total time, so a slow but steady download may run on.
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(StallLimit.count()));
  // Lets curl refuse a body whose announced size is too large; OnBody counts the bytes for answers
  // that announce none.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cMaxDownloadSize));
  curl_easy_setopt(h, CURLOPT_NOBODY, aHead ? 1L : 0L);
  // Options stay on the handle between calls, so a GET after a HEAD has to switch the method back.
  if (!aHead) curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &TImpl::OnHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, fImpl.get());
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &TImpl::OnBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, fImpl.get());
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, fImpl->ErrorBuffer);
  if (!fImpl->HasProxy) curl_easy_setopt(h, CURLOPT_PROXY, "");
  // curl calls the progress function only when this is 0; without it OnAbort would never be asked.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &TImpl::OnProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, fImpl.get());
  curl_easy_setopt(h, CURLOPT_BUFFERSIZE, 512L * 1024L);
  // curl does not copy the list, so it must last through every hop. It is declared before the end
  // guard, which is therefore destroyed first and detaches the list before it is freed.
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(nullptr, &curl_slist_free_all);
  if (aResume != nullptr && aResume->Offset > 0) {
    const std::string range = std::to_string(aResume->Offset) + "-";  // curl adds "bytes="
    curl_easy_setopt(h, CURLOPT_RANGE, range.c_str());
    // If the file has changed on the server, If-Range makes it answer 200 with the whole file
    // instead of 206, and OpenResumeFile then starts anew.
    if (!aResume->IfRange.empty())
      headers.reset(curl_slist_append(nullptr, ("If-Range: " + aResume->IfRange).c_str()));
  } else {
    curl_easy_setopt(h, CURLOPT_RANGE, nullptr);
  }
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  // The header list and the file are the caller's only for this call, also when it throws.
  struct TPerformEnd {
    CURL* Handle;
    TImpl* Impl;
    ~TPerformEnd() {
      curl_easy_setopt(Handle, CURLOPT_HTTPHEADER, nullptr);
      Impl->File = nullptr;
    }
  } end{h, fImpl.get()};

  std::string url = aUrl;
  for (int hop = 0;; ++hop) {
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    const CURLcode result = curl_easy_perform(h);
    if (result == CURLE_ABORTED_BY_CALLBACK && !fImpl->BadRange) {
      throw EHttpAborted("The transfer was stopped: " + aUrl);
    }
    if (result != CURLE_OK || fImpl->BadRange || fImpl->TooLarge) {
      // The flags come before curl's result, which would only say that writing failed.
      if (fImpl->BadRange) throw EHttpTransferError("The server answered with another range than asked for: " + aUrl);
      if (result == CURLE_PEER_FAILED_VERIFICATION || result == CURLE_SSL_CERTPROBLEM)
        throw EHttpCertificateError(std::string(curl_easy_strerror(result)) + ": " + aUrl);
      if (fImpl->TooLarge || result == CURLE_FILESIZE_EXCEEDED)
        throw EHttpTooLarge("The download is larger than " + std::to_string(cMaxDownloadSize) + " bytes: " + aUrl);
      std::string message = curl_easy_strerror(result);
      if (fImpl->ErrorBuffer[0] != '\0') message += std::string(" (") + fImpl->ErrorBuffer + ")";
      throw EHttpTransferError(message + ": " + aUrl);
    }
    long code = 0;
    char* location = nullptr;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code);
    // A 3xx without a target, such as 304, ends the loop like a final answer and goes to the
    // caller with its code. curl gives the target as an absolute URL even if the Location header
    // was relative.
    if (code < 300 || code >= 400 || curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location) != CURLE_OK ||
        location == nullptr)
      break;
    // Copied because the text belongs to the handle and does not survive the next request.
    const std::string next = location;
    // Hop 0 is the original request, so with a limit of 10 up to eleven requests are sent and the
    // eleventh may not redirect again.
    if (hop >= cMaxRedirects) {
      throw EHttpTransferError("More than " + std::to_string(cMaxRedirects) + " redirects: " + aUrl);
    }
    // The next hop is checked before anything is sent to it; from https there is no way back to
    // plain http.
    if (secureOnly && LowerCase(next.substr(0, 6)) != "https:") {
      throw EHttpRefusedUrl("Redirect from https to another scheme refused: " + next);
    }
    CheckUrl(next);
    url = next;
    fImpl->Received = 0;
  }
  if (aResume != nullptr) fImpl->ReportHeaders();
  THttpResponse response = fImpl->Response;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.ResponseCode);
  curl_off_t announced = -1;
  curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  response.ContentLength = announced;
  // With 5000 bytes announced and 4200 written the file is incomplete. For a 206 the announced
  // length covers only the requested range, which is why Received leaves out the stored bytes.
  if (!aHead && response.ResponseCode < 300 && announced >= 0 && fImpl->Received != announced)
    throw EHttpTransferError("The download ended after " + std::to_string(fImpl->Received) + " of " +
                             std::to_string(announced) + " bytes: " + aUrl);
  return response;
}

}  // namespace korvant
