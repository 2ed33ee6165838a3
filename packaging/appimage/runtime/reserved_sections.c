// Sections that the AppImage format reserves in the runtime, filled in by the packer
// (tools/appimage/pack_appimage.py) and read back by those who check an image:
//   .upd_info    update information (left empty: the program's own update feed covers updates)
//   .sha256_sig  the ASCII-armoured gpg signature of the image's SHA-256 digest, taken with
//                this section and .sig_key all zero bytes
//   .sig_key     the ASCII-armoured public key that made that signature
// "used" and "retain" keep them through the linker's garbage collection.

__attribute__((section(".upd_info"), used, retain)) const char update_information[1024] = {0};
__attribute__((section(".sha256_sig"), used, retain)) const char image_signature[1024] = {0};
__attribute__((section(".sig_key"), used, retain)) const char signature_key[8192] = {0};
