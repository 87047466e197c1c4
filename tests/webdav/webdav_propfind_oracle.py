#!/usr/bin/env python3
"""What a folder listing holds, read independently of the client under test: curl sends the
PROPFIND (Depth 1, no body) and lxml reads the multi-status.

Usage: webdav_propfind_oracle.py URL [--user U --password P --auth digest|basic] [--cacert FILE] [--dates]
Prints one line per entry other than the listed folder: "D" or "F", the size, the name (the
display name when it is not empty, else the decoded path without a trailing "/"), tab-separated;
with --dates a fourth field, the DAV modificationdate as "YYYY-MM-DD HH:MM:SS" UTC when the
server gives one in the form "YYYY-MM-DDTHH:MM:SSZ", else its getlastmodified (RFC 1123), else "-".
Exits 77 when curl or lxml is missing.
"""
import argparse
import datetime
import email.utils
import shutil
import subprocess
import sys
import urllib.parse

try:
    from lxml import etree
except ImportError:
    sys.exit(77)

parser = argparse.ArgumentParser()
parser.add_argument('url')
parser.add_argument('--user')
parser.add_argument('--password')
parser.add_argument('--auth', default='digest')
parser.add_argument('--cacert')
parser.add_argument('--dates', action='store_true')
args = parser.parse_args()
if not shutil.which('curl'):
    sys.exit(77)

command = ['curl', '-s', '-f', '-X', 'PROPFIND', '-H', 'Depth: 1', args.url]
if args.user:
    command += ['--' + args.auth, '-u', '%s:%s' % (args.user, args.password)]
if args.cacert:
    command += ['--cacert', args.cacert]
body = subprocess.run(command, check=True, stdout=subprocess.PIPE).stdout
root = etree.fromstring(body)
D = '{DAV:}'


def modification_date(prop):
    text = prop.findtext(D + 'modificationdate')
    if text is not None and len(text) == 20:
        try:
            return datetime.datetime.strptime(text, '%Y-%m-%dT%H:%M:%SZ').strftime('%Y-%m-%d %H:%M:%S')
        except ValueError:
            pass
    # Else the protocol's own date, in the form of RFC 1123.
    text = prop.findtext(D + 'getlastmodified')
    if text is None or not text.strip().endswith('GMT'):
        return '-'
    try:
        return email.utils.parsedate_to_datetime(text.strip()).strftime('%Y-%m-%d %H:%M:%S')
    except (TypeError, ValueError):
        return '-'


def to_path(href):
    parts = urllib.parse.urlsplit(href)
    path = urllib.parse.unquote(parts.path if parts.scheme else href, errors='strict') or '/'
    if len(path) > 1 and path.endswith('/'):
        path = path[:-1]
    return path


listed = to_path(urllib.parse.urlsplit(args.url).path)
for response in root.findall(D + 'response'):
    path = to_path(response.findtext(D + 'href'))
    if path.lower() == listed.lower():
        continue
    prop = response.find(D + 'propstat/' + D + 'prop')
    name = prop.findtext(D + 'displayname') or path
    size = prop.findtext(D + 'getcontentlength') or '0'
    resourcetype = prop.find(D + 'resourcetype')
    folder = resourcetype is not None and resourcetype.find(D + 'collection') is not None
    fields = ['D' if folder else 'F', size.strip(), name]
    if args.dates:
        fields.append(modification_date(prop))
    print('\t'.join(fields))
