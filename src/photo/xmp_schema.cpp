#include "photo/xmp_schema.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <limits>
#include <memory>

namespace {

constexpr char rdf_ns[] = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";

struct SchemaNamespace {
  const char* uri;
  const char* prefix;
};
constexpr SchemaNamespace schema_namespaces[] = {
    {photo_schema_ns, "photo"}, {measurement_schema_ns, "measurement"}, {item_schema_ns, "item"}};

const char* text(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

// "measurement:Classification" for a name in one of the schema's namespaces, whatever prefix
// the packet bound to it; nothing for any other namespace.
std::optional<std::string> schema_name(const xmlNs* ns, const xmlChar* local) {
  if (!ns || !ns->href) return std::nullopt;
  for (const SchemaNamespace& schema : schema_namespaces)
    if (std::strcmp(text(ns->href), schema.uri) == 0) return std::string(schema.prefix) + ":" + text(local);
  return std::nullopt;
}

bool is_rdf(const xmlNode* node, const char* local) {
  return node->type == XML_ELEMENT_NODE && node->ns && node->ns->href && std::strcmp(text(node->ns->href), rdf_ns) == 0 &&
         std::strcmp(text(node->name), local) == 0;
}

const xmlNode* first_element(const xmlNode* parent) {
  for (const xmlNode* child = parent->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE) return child;
  return nullptr;
}

// The text of a simple value: its text and CDATA nodes only, so no entity is ever expanded.
std::string simple_text(const xmlNode* element) {
  std::string out;
  for (const xmlNode* child = element->children; child; child = child->next)
    if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) && child->content)
      out += text(child->content);
  return out;
}

std::string attribute_text(const xmlAttr* attribute) {
  std::string out;
  for (const xmlNode* child = attribute->children; child; child = child->next)
    if (child->type == XML_TEXT_NODE && child->content) out += text(child->content);
  return out;
}

bool is_resource(const xmlNode* element) {
  for (const xmlAttr* a = element->properties; a; a = a->next)
    if (a->ns && a->ns->href && std::strcmp(text(a->ns->href), rdf_ns) == 0 && std::strcmp(text(a->name), "parseType") == 0)
      return attribute_text(a) == "Resource";
  return false;
}

bool has_schema_attribute(const xmlNode* element) {
  for (const xmlAttr* a = element->properties; a; a = a->next)
    if (schema_name(a->ns, a->name)) return true;
  return false;
}

// The RDF/XML forms XMP writes: simple values as element text or as attributes of a node,
// structures as rdf:Description, rdf:parseType="Resource" or attributes, arrays as rdf:Seq,
// rdf:Bag or rdf:Alt of rdf:li.
class Reader {
 public:
  // The schema's properties of a node (an rdf:Description or a structure): its attributes and
  // its child elements, under `base`.
  void fields(const xmlNode* node, const std::string& base) {
    for (const xmlAttr* a = node->properties; a; a = a->next)
      if (std::optional<std::string> name = schema_name(a->ns, a->name)) texts_[base + *name].push_back(attribute_text(a));
    for (const xmlNode* child = node->children; child; child = child->next) {
      if (child->type != XML_ELEMENT_NODE) continue;
      if (std::optional<std::string> name = schema_name(child->ns, child->name)) value(child, base + *name);
    }
  }

  SchemaTexts take() { return std::move(texts_); }

 private:
  // The value of the property element at `path`.
  void value(const xmlNode* property, const std::string& path) {
    if (is_resource(property)) return fields(property, path + "/");
    const xmlNode* inner = first_element(property);
    if (!inner) {
      if (has_schema_attribute(property)) return fields(property, path + "/");
      texts_[path].push_back(simple_text(property));
      return;
    }
    if (is_rdf(inner, "Description")) return fields(inner, path + "/");
    if (is_rdf(inner, "Seq") || is_rdf(inner, "Bag") || is_rdf(inner, "Alt")) array(inner, path);
  }

  void array(const xmlNode* list, const std::string& path) {
    std::vector<std::string>& items = texts_[path];
    int n = 0;
    for (const xmlNode* li = list->children; li; li = li->next) {
      if (!is_rdf(li, "li")) continue;
      const std::string item_path = path + "[" + std::to_string(++n) + "]/";
      const xmlNode* inner = first_element(li);
      if (is_resource(li) || (!inner && has_schema_attribute(li)))
        fields(li, item_path);
      else if (inner && is_rdf(inner, "Description"))
        fields(inner, item_path);
      else if (!inner)
        items.push_back(simple_text(li));
    }
  }

  SchemaTexts texts_;
};

const xmlNode* find_rdf(const xmlNode* node) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    if (is_rdf(node, "RDF")) return node;
    if (const xmlNode* inside = find_rdf(node->children)) return inside;
  }
  return nullptr;
}

bool is_blank(std::string_view packet) {
  return packet.find_first_not_of(std::string_view(" \t\r\n\0", 5)) == std::string_view::npos;
}

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

}  // namespace

void init_xmp_schema_reading() { xmlInitParser(); }

std::optional<SchemaTexts> schema_texts_of(std::string_view packet) {
  if (is_blank(packet)) return SchemaTexts{};
  if (packet.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
  // No network, no DTD loading, no entity substitution; errors come back as nothing, not on
  // the terminal.
  const std::unique_ptr<xmlDoc, DocFree> doc(
      xmlReadMemory(packet.data(), static_cast<int>(packet.size()), nullptr, nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!doc || doc->intSubset) return std::nullopt;
  const xmlNode* rdf = find_rdf(xmlDocGetRootElement(doc.get()));
  if (!rdf) return std::nullopt;
  Reader reader;
  for (const xmlNode* node = rdf->children; node; node = node->next)
    if (is_rdf(node, "Description")) reader.fields(node, "");
  return reader.take();
}
