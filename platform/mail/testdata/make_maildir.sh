#!/bin/sh
# Builds a small Maildir of GRIB-service replies and other mail for the
# tests: make_maildir.sh <folder> [<grib file>]. Without a GRIB file a few
# bytes beginning with "GRIB" stand in for one.
set -eu
box=$1
grib=${2:-}
mkdir -p "$box/cur" "$box/new" "$box/tmp"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "$grib" ]; then
  grib=$work/gfs.grb
  printf 'GRIB\000\000\034\001binary\377\376\r\n=tail7777' > "$grib"
fi
b64() { base64 -w 76 "$1"; }

mail() {  # mail <sub-folder/name>; the message on standard input
  cat > "$box/$1"
}

mail new/1700000001.M1P1.fixture <<MSG
Return-Path: <query-reply@saildocs.com>
From: Saildocs Query Reply <query-reply@saildocs.com>
To: boat@example.org
Subject: Saildocs GRIB reply: gfs:20S,60S,120E,160E
Date: Tue, 14 Nov 2023 22:13:21 +0000
Message-ID: <1@saildocs.example>
MIME-Version: 1.0
Content-Type: multipart/mixed; boundary="b1"

--b1
Content-Type: text/plain; charset=us-ascii

Your GRIB file is attached.
--b1
Content-Type: application/octet-stream; name="gfs.grb"
Content-Disposition: attachment; filename="gfs.grb"
Content-Transfer-Encoding: base64

$(b64 "$grib")
--b1--
MSG

# Quoted-printable, an RFC 2231 name and an RFC 2047 one; a second GRIB file
# of the same name as the first mail's.
mail new/1700000002.M2P1.fixture <<MSG
From: subscription-server@saildocs.com
To: boat@example.org
Subject: =?UTF-8?Q?Abonnement_m=C3=A9t=C3=A9o?=
Date: Wed, 15 Nov 2023 06:00:00 +0000
MIME-Version: 1.0
Content-Type: multipart/mixed; boundary="b2"

--b2
Content-Type: text/plain

Daily delivery.
--b2
Content-Type: application/octet-stream
Content-Disposition: attachment; filename*=UTF-8''m%C3%A9t%C3%A9o%20%C3%A9t%C3%A9.txt
Content-Transfer-Encoding: quoted-printable

Caf=C3=A9 =3D ok=0D=0Aline two
--b2
Content-Type: application/octet-stream; name="=?UTF-8?B?Z2ZzLmdyYg==?="
Content-Disposition: attachment
Content-Transfer-Encoding: base64

$(b64 "$grib")
--b2--
MSG

# Hostile names, nested multiparts, and an already read mail in cur/.
mail "cur/1700000003.M3P1.fixture:2,S" <<MSG
From: "MailASail Weather" <weather@mailasail.com>
To: boat@example.org
Subject: grib nww3 reply
Date: Thu, 16 Nov 2023 06:00:00 +0000
MIME-Version: 1.0
Content-Type: multipart/mixed; boundary="outer"

--outer
Content-Type: multipart/alternative; boundary="alt"

--alt
Content-Type: text/plain

Your weather.
--alt
Content-Type: text/html

<p>Your weather.</p>
--alt--
--outer
Content-Type: multipart/mixed; boundary="inner"

--inner
Content-Type: application/octet-stream; name="../../escape.grb"
Content-Disposition: attachment; filename="../../escape.grb"
Content-Transfer-Encoding: base64

$(b64 "$grib")
--inner
Content-Type: application/octet-stream
Content-Disposition: attachment; filename="..\\\\..\\\\win\\\\evil.grb"
Content-Transfer-Encoding: base64

$(printf 'second' | base64)
--inner
Content-Type: application/octet-stream
Content-Disposition: attachment; filename="=?UTF-8?Q?bell=07=0Atab=09.grb?="
Content-Transfer-Encoding: base64

$(printf 'third' | base64)
--inner
Content-Type: application/octet-stream
Content-Disposition: attachment; filename=".."
Content-Transfer-Encoding: base64

$(printf 'fourth' | base64)
--inner--
--outer--
MSG

# A reply without an attachment.
mail new/1700000004.M4P1.fixture <<MSG
From: query-reply@saildocs.com
To: boat@example.org
Subject: Saildocs: request not understood
Date: Fri, 17 Nov 2023 06:00:00 +0000
Content-Type: text/plain

Your request could not be read.
MSG

# Another sender, with an attachment and a reply-like subject.
mail new/1700000005.M5P1.fixture <<MSG
From: Friend <friend@example.org>
To: boat@example.org
Subject: Saildocs GRIB reply: gfs
Date: Sat, 18 Nov 2023 06:00:00 +0000
MIME-Version: 1.0
Content-Type: multipart/mixed; boundary="b5"

--b5
Content-Type: application/octet-stream; name="friend.grb"
Content-Disposition: attachment; filename="friend.grb"
Content-Transfer-Encoding: base64

$(b64 "$grib")
--b5--
MSG

# A sender that merely contains a reply address.
mail new/1700000006.M6P1.fixture <<MSG
From: bounce-query-reply@saildocs.com.example.net
To: boat@example.org
Subject: lookalike
Content-Type: multipart/mixed; boundary="b6"

--b6
Content-Type: application/octet-stream; name="look.grb"
Content-Disposition: attachment; filename="look.grb"

GRIB
--b6--
MSG

# Truncated in the middle of a part, and a file that is no mail at all.
mail new/1700000007.M7P1.fixture <<MSG
From: query-reply@saildocs.com
Subject: cut short
MIME-Version: 1.0
Content-Type: multipart/mixed; boundary="b7"

--b7
Content-Type: application/octet-stream; name="cut.grb"
Content-Disposition: attachment; filename="cut.grb"
Content-Transfer-Encoding: base64

R1JJQgAAHAFi
MSG
printf '\000\001\002 not a mail' > "$box/new/1700000008.M8P1.fixture"
