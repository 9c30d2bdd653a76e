/*
 * Reads XML and DTD files through libxml2 for the tests: validation messages, leaf elements and
 * DTD declarations. All three entry points take their input through readable_document, which turns
 * Shift_JIS into UTF-8 when libxml2 cannot decode it. Validation also switches the working folder,
 * the error callback and the entity loader, which belong to the process and not to one document,
 * so it must not overlap with other work that relies on them. Results are copied into standard
 * strings before the libxml2 objects are freed.
 */
#include "support/xml_reading.h"

#include <libxml/encoding.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlIO.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <unicode/ucnv.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "support/temp_dir.h"

namespace {

struct DocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct CtxtFree {
  void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};

// libxml2 may deliver one message in several calls, so the pieces are appended to the string
// passed as context. A piece longer than 1023 bytes is cut.
void collect_errors(void* context, const char* format, ...) {
  va_list args;
  va_start(args, format);
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  *static_cast<std::string*>(context) += text;
}

// xmlNodeGetContent hands over an allocated copy that the caller must release with xmlFree; null
// becomes "".
std::string text_of(const xmlNode* node) {
  std::unique_ptr<xmlChar, decltype(xmlFree)> content(xmlNodeGetContent(node), xmlFree);
  return content ? reinterpret_cast<const char*>(content.get()) : "";
}

bool has_element_children(const xmlNode* node) {
  for (const xmlNode* c = node->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) return true;
  return false;
}

// Visits siblings in a loop and children by recursion, which keeps document order. For the
// children A, 写真情報 (holding B) and C, A and C go to `head` and B to photos[0].
void walk(const xmlNode* node, XmlLeaves& leaves, bool in_photo) {
  for (const xmlNode* n = node; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    const std::string name = reinterpret_cast<const char*>(n->name);
    // Set afresh for each sibling, so that being inside a photo ends with its element.
    bool photo = in_photo;
    if (name == "写真情報") {
      // Added before the leaf test, so a 写真情報 without child elements still counts as a photo, with
      // itself as its one leaf.
      leaves.photos.emplace_back();
      photo = true;
    }
    if (!has_element_children(n)) {
      (photo ? leaves.photos.back() : leaves.head).emplace_back(name, text_of(n));
      continue;
    }
    walk(n->children, leaves, photo);
  }
}

// Declared ahead because readable_document asks it before converting.
bool reads_shift_jis();

// The document as libxml2 can read it. A libxml2 built without iconv (the Windows build's)
// knows no Shift_JIS: there the text is turned into UTF-8 first, its declaration with it.
std::string readable_document(const std::filesystem::path& xml) {
  std::string bytes = read_file(xml);
  const std::string declared = "encoding=\"Shift_JIS\"";
  const size_t at = bytes.find(declared);
  // A match after the end of the XML declaration is content, not the encoding, and leaves the
  // bytes as they are.
  if (at == std::string::npos || at > bytes.find("?>")) return bytes;
  if (reads_shift_jis()) return bytes;
  // The declaration must change with the text, or the parser would look for Shift_JIS in bytes
  // that are UTF-8 by then. It is plain ASCII, so replacing it before the conversion is enough.
  bytes.replace(at, declared.size(), "encoding=\"UTF-8\"");
  std::string utf8(bytes.size() * 3 / 2 + 16, '\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = ucnv_convert("UTF-8", "Shift_JIS", utf8.data(), static_cast<int32_t>(utf8.size()), bytes.data(),
                                      static_cast<int32_t>(bytes.size()), &status);
  if (U_FAILURE(status)) throw std::runtime_error("not Shift_JIS: " + xml.string());
  // Cuts off the unused rest of the buffer, whose zero bytes would otherwise reach the parser.
  utf8.resize(static_cast<size_t>(length));
  return utf8;
}

bool reads_shift_jis() {
  // A handler found here may hold an open converter, so it is closed again; only its existence
  // matters.
  xmlCharEncodingHandler* handler = xmlFindCharEncodingHandler("Shift_JIS");
  if (handler == nullptr) return false;
  xmlCharEncCloseFunc(handler);
  return true;
}

// The buffer takes its own copy of the bytes, so `document` may go at the return. With no encoding
// given, the parser goes by the text's own declaration.
xmlParserInputBuffer* readable_buffer(const std::filesystem::path& file) {
  const std::string document = readable_document(file);
  return xmlParserInputBufferCreateMem(document.data(), static_cast<int>(document.size()), XML_CHAR_ENCODING_NONE);
}

// The DTD a document names, made readable the same way.
xmlExternalEntityLoader default_loader = nullptr;
// Regular files pass through the conversion; any other name goes to libxml2's own loader, so
// default_loader must be set before this is installed.
xmlParserInput* readable_entity(const char* url, const char* id, xmlParserCtxt* ctxt) {
  std::error_code ec;
  if (url != nullptr && std::filesystem::is_regular_file(url, ec))
    return xmlNewIOInputStream(ctxt, readable_buffer(url), XML_CHAR_ENCODING_NONE);
  return default_loader(url, id, ctxt);
}

// Runs `read` from inside `folder` and comes back: libxml2 finds neither a DTD beside a file
// whose path holds non-ASCII folder names nor one under a drive letter ("C:" reads as a URL's
// scheme), so files are named from inside their folder, as one checks by hand.
template <typename Read>
auto inside(const std::filesystem::path& folder, Read read) {
  struct WorkingFolder {
    std::filesystem::path earlier = std::filesystem::current_path();
    // In a destructor, so that the earlier folder comes back also when `read` throws.
    ~WorkingFolder() { std::filesystem::current_path(earlier); }
  } restored;
  std::filesystem::current_path(folder);
  return read();
}

}  // namespace

std::string dtd_validation_errors(const std::filesystem::path& xml) {
  // Read before the folder changes, since a relative `xml` would no longer lead to the file
  // afterwards.
  const std::string document = readable_document(xml);
  return inside(xml.parent_path(), [&]() -> std::string {
    std::unique_ptr<xmlParserCtxt, CtxtFree> ctxt(xmlNewParserCtxt());
    std::string errors;
    xmlSetGenericErrorFunc(&errors, collect_errors);
    // Kept from the first call, before any replacement; taking readable_entity for the default
    // would make it call itself without end.
    if (default_loader == nullptr) default_loader = xmlGetExternalEntityLoader();
    if (!reads_shift_jis()) xmlSetExternalEntityLoader(readable_entity);
    std::unique_ptr<xmlDoc, DocFree> doc(xmlCtxtReadMemory(ctxt.get(), document.data(), static_cast<int>(document.size()),
                                                           xml.filename().string().c_str(), nullptr,
                                                           XML_PARSE_DTDVALID | XML_PARSE_NONET));
    // The callback points at the local `errors`, so it is taken back before that string goes.
    xmlSetGenericErrorFunc(nullptr, nullptr);
    xmlSetExternalEntityLoader(default_loader);
    if (!doc) return errors.empty() ? "not well-formed" : errors;
    // An invalid document is still well-formed and comes back as a tree; only the context's flag
    // tells.
    if (!ctxt->valid) return errors.empty() ? "not valid" : errors;
    return "";
  });
}

XmlLeaves read_xml_leaves(const std::filesystem::path& xml) {
  const std::string document = readable_document(xml);
  std::unique_ptr<xmlDoc, DocFree> doc(xmlReadMemory(document.data(), static_cast<int>(document.size()),
                                                     xml.filename().string().c_str(), nullptr, XML_PARSE_NONET));
  if (!doc) throw std::runtime_error("cannot read " + xml.string());
  XmlLeaves leaves;
  // Starts below the root, so the root element itself is not listed as a leaf.
  walk(xmlDocGetRootElement(doc.get())->children, leaves, false);
  return leaves;
}

std::vector<std::string> dtd_declarations(const std::filesystem::path& dtd) {
  // xmlIOParseDTD takes over the input buffer and frees it, also on failure.
  std::unique_ptr<xmlDtd, decltype(&xmlFreeDtd)> parsed(xmlIOParseDTD(nullptr, readable_buffer(dtd), XML_CHAR_ENCODING_NONE),
                                                         &xmlFreeDtd);
  if (!parsed) throw std::runtime_error("libxml2 cannot parse " + dtd.string());
  std::vector<std::string> declarations;
  for (const xmlNode* node = parsed->children; node; node = node->next) {
    if (node->type == XML_ELEMENT_DECL) {
      const auto* element = reinterpret_cast<const xmlElement*>(node);
      char model[4096] = "";
      // The 1 asks for the outer parentheses. An element declared EMPTY or ANY has no content
      // tree, and its model stays "".
      xmlSnprintfElementContent(model, sizeof model, element->content, 1);
      std::string text = std::string("ELEMENT ") + reinterpret_cast<const char*>(element->name) + " ";
      for (const char* c = model; *c; ++c)
        if (*c != ' ') text += *c;
      declarations.push_back(text);
    } else if (node->type == XML_ATTRIBUTE_DECL) {
      // Only CDATA and #FIXED are spelled out; any other type or default kind shows as "?", and a
      // missing default value as "".
      const auto* attribute = reinterpret_cast<const xmlAttribute*>(node);
      const bool cdata = attribute->atype == XML_ATTRIBUTE_CDATA;
      const bool fixed = attribute->def == XML_ATTRIBUTE_FIXED;
      declarations.push_back(std::string("ATTLIST ") + reinterpret_cast<const char*>(attribute->elem) + " " +
                             reinterpret_cast<const char*>(attribute->name) + (cdata ? " CDATA" : " ?") +
                             (fixed ? " #FIXED" : " ?") + " \"" +
                             (attribute->defaultValue ? reinterpret_cast<const char*>(attribute->defaultValue) : "") +
                             "\"");
    }
  }
  return declarations;
}
