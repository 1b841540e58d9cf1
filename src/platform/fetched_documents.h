#pragma once

#include <exception>
#include <map>
#include <memory>
#include <string>

#include "platform/xml.h"

namespace tarn {

// The answers to the requests of one operation, fetched ahead on another thread so that the
// operation itself, run later on the user-interface thread, reads them without waiting. A failed
// request is kept as its error and thrown again where the operation asks for it, so the
// operation fails exactly where and how it would have failed had it asked the server itself.
class FetchedDocuments {
 public:
  // Asks the server for the URL once and keeps the answer; answers the document, or nothing when
  // the request failed or the server answered nothing.
  std::shared_ptr<const XmlDocument> Fetch(XmlLoader& server, const std::string& url);
  bool Has(const std::string& url) const { return answers_.contains(url); }
  // The kept answer; throws the kept error of a failed request.
  std::shared_ptr<const XmlDocument> Answer(const std::string& url) const;

 private:
  struct Answered {
    std::shared_ptr<const XmlDocument> document;
    std::exception_ptr error;
  };
  std::map<std::string, Answered> answers_;
};

// The loader an operation reads through: the documents fetched ahead for it first, the server
// for anything else (which then waits on the caller's thread, as without them).
class PrefetchingLoader : public XmlLoader {
 public:
  explicit PrefetchingLoader(XmlLoader& server) : server_(server) {}
  std::shared_ptr<const XmlDocument> Load(const std::string& url) override;
  void Use(std::shared_ptr<const FetchedDocuments> fetched) { fetched_ = std::move(fetched); }
  XmlLoader& Server() { return server_; }

 private:
  XmlLoader& server_;
  std::shared_ptr<const FetchedDocuments> fetched_;
};

}  // namespace tarn
