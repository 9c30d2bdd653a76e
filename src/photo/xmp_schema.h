#pragma once
// The properties of the photo-information schema 3.0 in an XMP packet, told apart by their
// namespace URIs alone: an app may bind any prefix to the schema's namespaces, and any URI to
// the prefixes "photo", "measurement" and "item".
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char photo_schema_ns[] = "http://dcpadv.org/schema/3.0/photoinfo";
inline constexpr char measurement_schema_ns[] = "http://dcpadv.org/schema/3.0/measurement";
inline constexpr char item_schema_ns[] = "http://dcpadv.org/schema/3.0/measurementitem";

// Each property's texts by its path, every step named with the schema's own prefix for its
// namespace: "photo:Title", "photo:Measurements/measurement:MeasurementItems[1]/item:Name". A
// simple property has one text, an array of simple items one per item, in order; texts are as
// the packet holds them. Properties of other namespaces, and whatever lies under them, are left
// out.
using SchemaTexts = std::map<std::string, std::vector<std::string>>;

// Sets up the XML parser; call once before threads read packets.
void init_xmp_schema_reading();

// The schema's properties in the packet; an empty packet has none. Nothing when the packet is
// not XMP: not well-formed XML, with a document type, or without an rdf:RDF element.
std::optional<SchemaTexts> schema_texts_of(std::string_view packet);
