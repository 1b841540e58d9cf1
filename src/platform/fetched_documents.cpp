/*
 * Fetch asks the server once per URL and keeps either the document or the thrown error. Answer
 * gives that back or rethrows it. The loader reads kept answers before going to the server.
 */
#include "platform/fetched_documents.h"

namespace tarn {

std::shared_ptr<const XmlDocument> FetchedDocuments::Fetch(XmlLoader& server,
                                                           const std::string& url) {
  if (const auto kept = answers_.find(url); kept != answers_.end()) return kept->second.document;
  Answered answered;
  try {
    answered.document = server.Load(url);
  } catch (...) {
    answered.error = std::current_exception();
  }
  return answers_.emplace(url, std::move(answered)).first->second.document;
}

std::shared_ptr<const XmlDocument> FetchedDocuments::Answer(const std::string& url) const {
  const Answered& answered = answers_.at(url);
  if (answered.error) std::rethrow_exception(answered.error);
  return answered.document;
}

std::shared_ptr<const XmlDocument> PrefetchingLoader::Load(const std::string& url) {
  // Has is checked first because Answer uses at(), which throws out_of_range for an unknown URL.
  if (fetched_ && fetched_->Has(url)) return fetched_->Answer(url);
  return server_.Load(url);
}

}  // namespace tarn
