// The certificate writer of the key tests, built into this test program as well so that the
// terminal tests can put a certificate where tivorn-cli looks for this PC's.
#include "tests/app/keys/CTestCertificateWriter.cpp"
