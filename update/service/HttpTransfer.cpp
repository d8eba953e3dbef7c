/*
 * Performs blocking HTTP requests on one libcurl handle, either for the headers alone or with the
 * body written to a file. Head and Get both go through Perform, which checks the URL, resets the
 * per-transfer state, sets the options and runs the transfer, while OnHeader and OnBody fill that
 * state from inside libcurl. The handle is reused, so proxy settings carry over to later requests.
 * Plain http is accepted for loopback addresses only, and failures are raised as exceptions.
 */
#include "update/service/HttpTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace korvant {

namespace {

struct TCurlUrlDeleter {
  void operator()(CURLU* aUrl) const { curl_url_cleanup(aUrl); }
};
struct TCurlStringDeleter {
  void operator()(char* aText) const { curl_free(aText); }
};

std::string UrlPart(CURLU* aUrl, CURLUPart aPart) {
  char* raw = nullptr;
  if (curl_url_get(aUrl, aPart, &raw, 0) != CURLUE_OK) return {};
  std::unique_ptr<char, TCurlStringDeleter> text(raw);
  return text.get();
}

std::string LowerCase(std::string aText) {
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

// What the libcurl callbacks reach through their user pointer. Perform resets the response, the
// counters and the error text each time; Handle, HasProxy and Owner carry over between transfers.
struct THttpTransfer::TImpl {
  CURL* Handle = nullptr;
  bool HasProxy = false;
  THttpResponse Response;
  std::int64_t Received = 0;
  bool TooLarge = false;
  std::FILE* File = nullptr;
  THttpTransfer* Owner = nullptr;
  char ErrorBuffer[CURL_ERROR_SIZE] = {};

  static std::size_t OnHeader(char* aData, std::size_t aSize, std::size_t aCount, void* aUser) {
    auto* self = static_cast<TImpl*>(aUser);
    const std::size_t length = aSize * aCount;
    std::string line(aData, length);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
      // A new response (after a redirect or a 100 Continue): forget the previous one's headers.
      self->Response = THttpResponse{};
      // The text after the second space is kept: in "HTTP/1.1 404 Not Found" the spaces are at 8
      // and 12, so substr(13) gives "Not Found". Without a second space the text stays empty.
      const auto first = line.find(' ');
      const auto second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
      if (second != std::string::npos) self->Response.ResponseText = line.substr(second + 1);
    } else if (const auto colon = line.find(':'); colon != std::string::npos) {
      const std::string name = LowerCase(line.substr(0, colon));
      const std::string value = LowerCase(line.substr(colon + 1));
      if (name == "transfer-encoding" && value.find("chunked") != std::string::npos) self->Response.Chunked = true;
    }
    return length;
  }

  static std::size_t OnBody(char* aData, std::size_t aSize, std::size_t aCount, void* aUser) {
    auto* self = static_cast<TImpl*>(aUser);
    const std::size_t length = aSize * aCount;
    // libcurl takes a count other than length as a failure, so an unwanted body is still reported
    // as consumed.
    if (self->File == nullptr) return length;
    long code = 0;
    curl_easy_getinfo(self->Handle, CURLINFO_RESPONSE_CODE, &code);
    if (code >= 400) return length;  // an error page is not written into the file
    // Counts the bytes that really arrive, so the limit also holds when no length was announced,
    // and tests before writing, so the file never grows past it. TooLarge lets Perform tell this
    // abort from a failed write.
    if (self->Received + static_cast<std::int64_t>(length) > cMaxDownloadSize) {
      self->TooLarge = true;
      return 0;  // aborts the transfer
    }
    if (std::fwrite(aData, 1, length, self->File) != length) return 0;
    self->Received += static_cast<std::int64_t>(length);
    if (self->Owner->OnWork) {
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

// Runs before fImpl is freed, so the error buffer and the callback data the handle points to are
// still valid here.
THttpTransfer::~THttpTransfer() { curl_easy_cleanup(fImpl->Handle); }

void THttpTransfer::SetProxy(THttpProxy aProxy) {
  CURL* h = fImpl->Handle;
  curl_easy_setopt(h, CURLOPT_PROXY, aProxy.Address.c_str());
  curl_easy_setopt(h, CURLOPT_PROXYPORT, static_cast<long>(aProxy.Port));
  if (aProxy.Auth) {
    curl_easy_setopt(h, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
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
  std::unique_ptr<CURLU, TCurlUrlDeleter> url(curl_url());
  const std::string text(aUrl);
  if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
    throw EHttpTransferError("Not a valid URL: " + text);
  const std::string scheme = LowerCase(UrlPart(url.get(), CURLUPART_SCHEME));
  if (scheme == "https") return;
  if (scheme == "http" && IsLoopbackHost(UrlPart(url.get(), CURLUPART_HOST))) return;
  throw EHttpTransferError("Downloads are only accepted over https: " + text);
}

// Escapes controls, spaces, non-ASCII bytes and a few reserved marks; a space becomes "%20", and
// byte 0xC3 becomes "%C3" from its halves 12 and 3. '%' itself is left alone, so an already
// encoded URL is not encoded twice.
std::string THttpTransfer::EncodeUrl(std::string_view aUrl) {
  static constexpr char cHex[] = "0123456789ABCDEF";
  std::string result;
  result.reserve(aUrl.size());
  for (const char c : aUrl) {
    const auto byte = static_cast<unsigned char>(c);
    // The range test comes first because strchr would also find a NUL byte, as the end of its
    // search text.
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

// An HTTP error status is returned here in ResponseCode, whereas Get raises it.
THttpResponse THttpTransfer::Head(const std::string& aUrl) { return Perform(aUrl, true, nullptr); }

THttpResponse THttpTransfer::Get(const std::string& aUrl, const std::string& aFileName) {
  // Truncates an existing file at once, before Perform checks the URL; any later failure deletes
  // it.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(aFileName.c_str(), "wb"), &std::fclose);
  if (!file) throw EHttpTransferError("Cannot create " + aFileName);
  try {
    THttpResponse response = Perform(aUrl, false, file.get());
    // fwrite may only have filled the buffer, so a full disk can show up first at this flush.
    if (std::fflush(file.get()) != 0) throw EHttpTransferError("Cannot write " + aFileName);
    // Redirects have been followed by now, so a 3xx that remains, such as 304, brought no file and
    // counts as an error.
    if (response.ResponseCode >= 300)
      throw EHttpProtocolError(response.ResponseCode, "HTTP " + std::to_string(response.ResponseCode) + " " +
                                                          response.ResponseText);
    return response;
  } catch (...) {
    // Closed first, since Windows does not normally delete an open file. The error code overload
    // keeps a failed removal from replacing the exception being passed on.
    file.reset();
    std::error_code ec;
    std::filesystem::remove(aFileName, ec);
    throw;
  }
}

THttpResponse THttpTransfer::Perform(const std::string& aUrl, bool aHead, std::FILE* aFile) {
  CheckUrl(aUrl);
  CURL* h = fImpl->Handle;
  fImpl->Response = THttpResponse{};
  fImpl->Received = 0;
  fImpl->TooLarge = false;
  fImpl->File = aFile;
  fImpl->ErrorBuffer[0] = '\0';
  // A transfer that starts on https may not be redirected to http; one that starts on a loopback
  // http address may go to either, and its final URL is checked after the transfer.
  const bool secureOnly = LowerCase(aUrl.substr(0, 6)) == "https:";
  curl_easy_setopt(h, CURLOPT_URL, aUrl.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, secureOnly ? "https" : "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl from using signals for its timeouts, which would be unsafe in a process with
  // several threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(ConnectTimeout.count()));
  // Gives up when the speed stays below one byte per second for StallLimit seconds. There is no
  // limit on the total time, so a slow but moving download may finish.
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(StallLimit.count()));
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cMaxDownloadSize));
  curl_easy_setopt(h, CURLOPT_NOBODY, aHead ? 1L : 0L);
  // Puts the reused handle back to GET after an earlier Head.
  if (!aHead) curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &TImpl::OnHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, fImpl.get());
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &TImpl::OnBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, fImpl.get());
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, fImpl->ErrorBuffer);
  // Without a configured proxy the environment's proxy is switched off too, even if ClearProxy was
  // never called.
  if (!fImpl->HasProxy) curl_easy_setopt(h, CURLOPT_PROXY, "");

  const CURLcode result = curl_easy_perform(h);
  fImpl->File = nullptr;
  if (fImpl->TooLarge || result == CURLE_FILESIZE_EXCEEDED)
    throw EHttpTransferError("The download is larger than " + std::to_string(cMaxDownloadSize) + " bytes: " + aUrl);
  if (result != CURLE_OK) {
    std::string message = curl_easy_strerror(result);
    if (fImpl->ErrorBuffer[0] != '\0') message += std::string(" (") + fImpl->ErrorBuffer + ")";
    throw EHttpTransferError(message + ": " + aUrl);
  }
  // A loopback server may redirect anywhere: what it led to must pass the same rule.
  char* effective = nullptr;
  if (curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective != nullptr)
    CheckUrl(effective);
  THttpResponse response = fImpl->Response;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.ResponseCode);
  curl_off_t announced = -1;
  curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  response.ContentLength = announced;
  // With 1000 bytes announced and 600 received this raises, so Get deletes the partial file. An
  // unknown length is -1 and skips the test; Head and error replies are left out because OnBody
  // counts nothing for them.
  if (!aHead && response.ResponseCode < 300 && announced >= 0 && fImpl->Received != announced)
    throw EHttpTransferError("The download ended after " + std::to_string(fImpl->Received) + " of " +
                             std::to_string(announced) + " bytes: " + aUrl);
  return response;
}

}  // namespace korvant
