// qm_acl_gen: compiles the capability and permission declaration files into C++ constant data
// (the permission catalogue and the resolved access record).
//
//   qm_acl_gen --output <file.cpp> --header <include path> --namespace <c++ namespace>
//              --capability <file.json>... --permissions <file.json>...
//
// A malformed declaration fails with a message naming the file and the entry, and exit status 1.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "capabilities/generator/access_source_writer.h"
#include "capabilities/generator/capability_resolver.h"
#include "capabilities/generator/catalogue_model.h"
#include "capabilities/generator/declaration_error.h"
#include "capabilities/generator/declaration_reader.h"

namespace {

// The permission list may stay empty; parse_arguments() insists on the other four.
struct Arguments {
  std::string output;
  std::string header;
  std::string cpp_namespace;
  std::vector<std::string> capability_files;
  std::vector<std::string> permission_files;
};

// Options with one value consume the next argument through ++i, while the two list options only
// choose the vector that later bare arguments go to. `--capability a.json b.json --permissions
// c.json` gives two capability files and one permission file.
Arguments parse_arguments(int argc, char** argv) {
  Arguments arguments;
  std::vector<std::string>* list = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // An option in last place has no value, so it matches none of the first three branches and
    // ends as an unexpected argument.
    const bool has_value = i + 1 < argc;
    if (argument == "--output" && has_value) {
      arguments.output = argv[++i];
    } else if (argument == "--header" && has_value) {
      arguments.header = argv[++i];
    } else if (argument == "--namespace" && has_value) {
      arguments.cpp_namespace = argv[++i];
    } else if (argument == "--capability") {
      list = &arguments.capability_files;
    } else if (argument == "--permissions") {
      list = &arguments.permission_files;
    } else if (list != nullptr && !argument.starts_with("--")) {
      list->push_back(argument);
    } else {
      throw std::invalid_argument("unexpected argument \"" + argument + "\"");
    }
  }
  if (arguments.output.empty() || arguments.header.empty() || arguments.cpp_namespace.empty() ||
      arguments.capability_files.empty()) {
    throw std::invalid_argument(
        "usage: qm_acl_gen --output <file.cpp> --header <include path> --namespace <name> "
        "--capability <file.json>... --permissions <file.json>...");
  }
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quillmere::acl_gen;
  try {
    const Arguments arguments = parse_arguments(argc, argv);
    std::vector<NamespaceDecl> namespaces;
    for (const auto& file : arguments.permission_files) {
      namespaces.push_back(read_namespace_file(file));
    }
    std::vector<CapabilityDecl> capabilities;
    for (const auto& file : arguments.capability_files) {
      capabilities.push_back(read_capability_file(file));
    }
    // Needs the declarations of all namespaces at once, since references may cross files. Both
    // steps run before the output is opened, so a faulty declaration leaves an earlier output file
    // untouched.
    const CatalogueModel catalogue = build_catalogue(namespaces);
    const AccessRecordModel record = resolve_capabilities(catalogue, capabilities);

    SourceOptions options{arguments.header, arguments.cpp_namespace, arguments.capability_files};
    options.inputs.insert(options.inputs.end(), arguments.permission_files.begin(),
                          arguments.permission_files.end());
    std::ofstream out(arguments.output, std::ios::binary | std::ios::trunc);
    out << write_access_source(catalogue, record, options);
    // Closing flushes the buffered text, so a write that fails only at that point, such as on a
    // full disk, is still seen by the test below.
    out.close();
    if (!out) {
      std::cerr << "qm_acl_gen: cannot write " << arguments.output << "\n";
      return 1;
    }
    return 0;
  } catch (const DeclarationError& error) {
    // This handler must precede the general one: DeclarationError derives from std::exception and
    // would be caught there instead.
    std::cerr << "qm_acl_gen: error: " << error.what() << "\n";
  } catch (const std::exception& error) {
    std::cerr << "qm_acl_gen: " << error.what() << "\n";
  }
  // Both handlers fall through to this failure status, which lets a build step stop.
  return 1;
}
