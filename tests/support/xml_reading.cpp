/*
 * Uses libxml2 to check an XML file against its DTD, to flatten its leaf elements into name and
 * text pairs, and to list a DTD's declarations as comparable strings. Validation reports problems
 * as text it returns, while the two readers throw when libxml2 yields nothing. Parsed objects are
 * held by smart pointers that call libxml2's own free functions, so early returns and exceptions
 * release them too.
 */
#include "support/xml_reading.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

struct DocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct CtxtFree {
  void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};

// One message may arrive over several calls, so each piece is appended. A piece longer than 1023
// bytes is cut to fit the buffer.
void collect_errors(void* context, const char* format, ...) {
  va_list args;
  va_start(args, format);
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  *static_cast<std::string*>(context) += text;
}

std::string text_of(const xmlNode* node) {
  // The content is a copy that the caller must release with xmlFree; a null result becomes an
  // empty string.
  std::unique_ptr<xmlChar, decltype(xmlFree)> content(xmlNodeGetContent(node), xmlFree);
  return content ? reinterpret_cast<const char*>(content.get()) : "";
}

bool has_element_children(const xmlNode* node) {
  for (const xmlNode* c = node->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) return true;
  return false;
}

// Goes depth first through a sibling list. The flag is taken afresh for each sibling, so a leaf
// beside a 写真情報 goes to the head and only those inside it go to the latest photo. A 写真情報 without
// child elements becomes the single leaf of its own new photo.
void walk(const xmlNode* node, XmlLeaves& leaves, bool in_photo) {
  for (const xmlNode* n = node; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    const std::string name = reinterpret_cast<const char*>(n->name);
    bool photo = in_photo;
    if (name == "写真情報") {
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

}  // namespace

std::string dtd_validation_errors(const std::filesystem::path& xml) {
  // libxml2 does not find the DTD beside a file whose path holds non-ASCII folder names; read
  // it from inside its folder, as one checks by hand.
  struct WorkingFolder {
    // Saved before the folder changes below; the destructor goes back on every return or
    // exception, as the working folder belongs to the whole process.
    std::filesystem::path earlier = std::filesystem::current_path();
    ~WorkingFolder() { std::filesystem::current_path(earlier); }
  } restored;
  std::filesystem::current_path(xml.parent_path());
  std::unique_ptr<xmlParserCtxt, CtxtFree> ctxt(xmlNewParserCtxt());
  std::string errors;
  xmlSetGenericErrorFunc(&errors, collect_errors);
  std::unique_ptr<xmlDoc, DocFree> doc(xmlCtxtReadFile(ctxt.get(), xml.filename().string().c_str(), nullptr,
                                                       XML_PARSE_DTDVALID | XML_PARSE_NONET));
  // The handler is global and points at the local string, so it must be unset before this function
  // returns.
  xmlSetGenericErrorFunc(nullptr, nullptr);
  if (!doc) return errors.empty() ? "not well-formed" : errors;
  // A well-formed file that breaks its DTD still gives a document; only this flag tells.
  if (!ctxt->valid) return errors.empty() ? "not valid" : errors;
  return "";
}

XmlLeaves read_xml_leaves(const std::filesystem::path& xml) {
  std::unique_ptr<xmlDoc, DocFree> doc(xmlReadFile(xml.string().c_str(), nullptr, XML_PARSE_NONET));
  if (!doc) throw std::runtime_error("cannot read " + xml.string());
  XmlLeaves leaves;
  // Starting at the root's children keeps the root itself out of the leaves.
  walk(xmlDocGetRootElement(doc.get())->children, leaves, false);
  return leaves;
}

std::vector<std::string> dtd_declarations(const std::filesystem::path& dtd) {
  std::unique_ptr<xmlDtd, decltype(&xmlFreeDtd)> parsed(
      xmlParseDTD(nullptr, reinterpret_cast<const xmlChar*>(dtd.c_str())), &xmlFreeDtd);
  if (!parsed) throw std::runtime_error("libxml2 cannot parse " + dtd.string());
  std::vector<std::string> declarations;
  for (const xmlNode* node = parsed->children; node; node = node->next) {
    if (node->type == XML_ELEMENT_DECL) {
      const auto* element = reinterpret_cast<const xmlElement*>(node);
      // libxml2 appends to what the buffer already holds, so it must start as an empty string. The
      // final 1 asks for the outer parentheses.
      char model[4096] = "";
      xmlSnprintfElementContent(model, sizeof model, element->content, 1);
      std::string text = std::string("ELEMENT ") + reinterpret_cast<const char*>(element->name) + " ";
      for (const char* c = model; *c; ++c)
        if (*c != ' ') text += *c;
      declarations.push_back(text);
    } else if (node->type == XML_ATTRIBUTE_DECL) {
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
