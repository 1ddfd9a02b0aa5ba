#!/bin/sh
# Makes the test certificate authority the e2e build and the network test trust (no other build
# does) and the certificate the fake services present for the hosts they stand in for. Run once;
# the results are committed. The authority's key is thrown away, so nothing else can ever be signed by it.
set -eu
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 36500 \
  -subj "/CN=Quorvik e2e test authority" -keyout "$work/ca.key" -out ca.pem \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"
openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes \
  -subj "/CN=www.quorvik.example" -keyout site.key -out "$work/site.csr"
cat > "$work/ext" <<'EXT'
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=serverAuth
subjectAltName=DNS:www.quorvik.example,DNS:api.open-meteo.com,DNS:geocoding-api.open-meteo.com,DNS:air-quality-api.open-meteo.com,DNS:cdn.jsdelivr.net,DNS:unpkg.com,DNS:fastly.jsdelivr.net,DNS:localhost,IP:127.0.0.1
EXT
openssl x509 -req -in "$work/site.csr" -CA ca.pem -CAkey "$work/ca.key" -CAcreateserial \
  -days 36500 -extfile "$work/ext" -out site.pem
rm -f ca.srl
