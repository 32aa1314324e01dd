// The certificate writer of the key tests, built into this test program as well so that the
// USB tests can put certificates on fake and real memories.
#include "tests/app/keys/CTestCertificateWriter.cpp"
