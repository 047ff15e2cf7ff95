#!/usr/bin/env python3
"""Checks the sample guide's sources in this folder against the formats of README.md.

Usage: python3 data/check_sources.py [folder]
Prints one line per fault ("file:line: message") and the record counts; the exit code is 1 when a
fault was found. It reads the sources only and writes nothing.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

FOLDER = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
faults = []


def fault(where, msg):
    faults.append(f'{where}: {msg}')


# ---- folding and keywords, as the search folds a query -------------------------------------
FOLD = {}
for chars, base in [('ÀÁÂÃÄÅàáâãäå', 'a'), ('Çç', 'c'), ('ÈÉÊËèéêë', 'e'), ('ÌÍÎÏìíîï', 'i'), ('Ññ', 'n'),
                    ('ÒÓÔÕÖòóôõö', 'o'), ('ÙÚÛÜùúûü', 'u'), ('Ýýÿ', 'y')]:
    for c in chars:
        FOLD[c] = base


def fold_for_search(text):
    out = []
    for c in text:
        c = FOLD.get(c, c)
        if 'A' <= c <= 'Z':
            c = c.lower()
        out.append(c if 'a' <= c <= 'z' else ' ')
    return ''.join(out)


def keywords(text):
    """(keyword, index) pairs and the word count, as README.md derives them."""
    words = fold_for_search(text).split()
    seen, out = set(), []
    for i, w in enumerate(words):
        if w not in seen:
            seen.add(w)
            out.append((w, i))
    return out, len(words)


# ---- the Varlan sound system ---------------------------------------------------------------
ONSET = r'(?:[bdgkpt][rl]|[bdfgklmnprstvñ])'
WORD_RE = re.compile(rf'^(?:{ONSET}?[aeiou][mnlrs]?)*{ONSET}?[aeiouáéíóú][nlrs]?$')


def varlan_word(word):
    w = word.lower()
    if not WORD_RE.match(w) or re.search(r'[aeiouáéíóú]{2}', w):
        return False
    accents = re.findall(r'[áéíóú]', w)
    vowels = re.findall(r'[aeiouáéíóú]', w)
    return not accents or (len(accents) == 1 and len(vowels) >= 2)


def varlan_name(where, text, exempt=()):
    for w in re.findall(r"[^\s,.?!]+", text):
        if w not in exempt and not varlan_word(w):
            fault(where, f'"{w}" does not follow the Varlan sound system')


# ---- readers --------------------------------------------------------------------------------
KEY_RE = re.compile(r'^[a-z0-9]+(?:-[a-z0-9]+)*$')


def read_lines(name, nfields):
    """Pipe-separated records: [(line number, [fields])]."""
    rows = []
    with open(os.path.join(FOLDER, name), encoding='utf-8') as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if not line.strip() or line.lstrip().startswith('#'):
                continue
            fields = [x.strip() for x in line.split('|')]
            if len(fields) != nfields or any(not x for x in fields):
                fault(f'{name}:{n}', f'expected {nfields} non-empty fields separated by "|"')
                continue
            rows.append((n, fields))
    return rows


def read_blocks(name, required, optional=(), repeated=()):
    """Blocks of "field: value" lines: [(line number, {field: value or [values]})]."""
    blocks, cur, last = [], None, None
    path = os.path.join(FOLDER, name)
    with open(path, encoding='utf-8') as f:
        lines = list(enumerate(f, 1))
    for n, line in lines + [(len(lines) + 1, '')]:
        line = line.rstrip('\n')
        if line.lstrip().startswith('#'):
            continue
        if not line.strip():
            if cur is not None:
                blocks.append(cur)
            cur, last = None, None
            continue
        if line[0] in ' \t':
            if cur is None or last is None or last in repeated:
                fault(f'{name}:{n}', 'continuation line without a field to continue')
            else:
                cur[1][last] += ' ' + line.strip()
            continue
        field, sep, value = line.partition(':')
        field, value = field.strip(), value.strip()
        if not sep or not value:
            fault(f'{name}:{n}', 'expected "field: value"')
            continue
        if cur is None:
            cur = (n, {})
        if field in repeated:
            cur[1].setdefault(field, []).append(value)
        elif field in required or field in optional:
            if field in cur[1]:
                fault(f'{name}:{n}', f'field "{field}" given twice')
            cur[1][field] = value
        else:
            fault(f'{name}:{n}', f'unknown field "{field}"')
        last = field
    for n, b in blocks:
        for r in required:
            if r not in b:
                fault(f'{name}:{n}', f'missing field "{r}"')
    return [(n, b) for n, b in blocks if all(r in b for r in required)]


def unique_keys(name, rows, getkey):
    seen = {}
    for n, r in rows:
        k = getkey(r)
        if not KEY_RE.match(k):
            fault(f'{name}:{n}', f'key "{k}" is not made of a to z, 0 to 9 and single hyphens')
        if k in seen:
            fault(f'{name}:{n}', f'key "{k}" already used on line {seen[k]}')
        seen[k] = n
    return seen


def number(where, text, lo=None, hi=None, integer=True):
    try:
        v = int(text) if integer else float(text)
    except ValueError:
        fault(where, f'"{text}" is not a number')
        return None
    if (lo is not None and v < lo) or (hi is not None and v > hi):
        fault(where, f'{text} is outside {lo} to {hi}')
        return None
    return v


COLOUR_RE = re.compile(r'^(#[0-9a-f]{6}|none)$')
POINT_RE = re.compile(r'^-?\d+(\.\d+)?,-?\d+(\.\d+)?$')


def tokens(text):
    out = re.findall(r'"[^"]*"|\S+', text)
    return out


def check_points(where, toks, minimum):
    if len(toks) < minimum or not all(POINT_RE.match(t) for t in toks):
        fault(where, f'expected at least {minimum} points written as x,y')
        return []
    return [tuple(float(v) for v in t.split(',')) for t in toks]


# ---- topics, country, regions ----------------------------------------------------------------
topics = read_lines('topics.txt', 3)
topic_keys = unique_keys('topics.txt', topics, lambda r: r[0])
for n, (k, name, use) in topics:
    if use not in ('phrase', 'food') or not k.startswith(use + '-'):
        fault(f'topics.txt:{n}', 'use must be "phrase" or "food" and the key must start with it and a hyphen')

country = read_lines('country.txt', 1)
if len(country) != 1:
    fault('country.txt', 'expected exactly one line with the country name')

regions = read_lines('regions.txt', 3)
region_keys = unique_keys('regions.txt', regions, lambda r: r[0])
for n, (k, name, page) in regions:
    varlan_name(f'regions.txt:{n}', name)

# ---- foods -------------------------------------------------------------------------------
foods = read_blocks('foods.txt', ['key', 'name', 'region', 'kind', 'rate', 'word', 'explain'], ['picture'])
food_keys = unique_keys('foods.txt', foods, lambda b: b['key'])
food_by_key = {b['key']: b for n, b in foods}
for n, b in foods:
    w = f'foods.txt:{n}'
    if b['region'] not in region_keys:
        fault(w, f'unknown region "{b["region"]}"')
    if 'food-' + b['kind'] not in topic_keys:
        fault(w, f'unknown kind "{b["kind"]}"')
    number(w, b['rate'], 0, 5)
    varlan_name(w, b['name'])
    kws, count = keywords(b['name'])
    if not kws or count > 255:
        fault(w, 'the name gives no keyword')
    if len(re.findall(r'[.!?]', b['explain'])) < 2:
        fault(w, 'the explanation should have at least two sentences')

# ---- phrases -----------------------------------------------------------------------------
NAMES = {'Anna', 'Miller'}
phrases = read_lines('phrases.txt', 3)
seen_en = {}
for n, (topic, en, va) in phrases:
    w = f'phrases.txt:{n}'
    if 'phrase-' + topic not in topic_keys:
        fault(w, f'unknown topic "{topic}"')
    if not re.match(r"^[A-Za-z ,.?!]+$", en):
        fault(w, 'the English text may hold only letters, spaces and , . ? !')
    if en in seen_en:
        fault(w, f'the same English text as line {seen_en[en]}')
    seen_en[en] = n
    if not keywords(en)[0]:
        fault(w, 'the English text gives no keyword')
    varlan_name(w, va, NAMES)
    if en.endswith('?') != va.endswith('ka?'):
        fault(w, 'a question ends with the particle "ka" and a question mark in Varlan, and only a question')

# Each English word always becomes the same Varlan word: the phrase's Varlan text must be the
# word-for-word rendering that lexicon.txt and the grammar of README.md give.
lexicon = {}
with open(os.path.join(FOLDER, 'lexicon.txt'), encoding='utf-8') as f:
    for n, line in enumerate(f, 1):
        if line.strip() and not line.startswith('#'):
            en_, sep, va_ = line.partition('=')
            if not sep:
                fault(f'lexicon.txt:{n}', 'expected "English = Varlan"')
            lexicon[en_.strip()] = va_.strip()


def render_varlan(en):
    out = []
    for t in re.findall(r'[A-Za-z]+|[?!.,]', en):
        if not t.isalpha():
            if t == '?':
                out.append('ka')
            out.append(t)
        elif t in NAMES:
            out.append(t)
        elif t.lower() not in ('a', 'an', 'the', 'do', 'does', 'did'):
            if t.lower() not in lexicon:
                return None, t
            out.append(lexicon[t.lower()])
    text = ''
    for w in out:
        text += w if w in '?!.,' else (' ' if text else '') + w
    return text[:1].upper() + text[1:], None


for n, (topic, en, va) in phrases:
    expected, missing = render_varlan(en)
    if missing:
        fault(f'phrases.txt:{n}', f'"{missing}" is not in lexicon.txt')
    elif expected != va:
        fault(f'phrases.txt:{n}', f'the lexicon gives "{expected}"')

# ---- pictures ---------------------------------------------------------------------------
PIC_CMDS = {'size': 2, 'fill': 1, 'rect': 6, 'ellipse': 6, 'polygon': None, 'line': None, 'dots': None,
            'text': None, 'mapview': 5}
pictures = read_blocks('pictures.txt', ['key', 'file', 'folder', 'credit'], [], ['draw'])
picture_keys = unique_keys('pictures.txt', pictures, lambda b: b['key'])
picture_by_key = {b['key']: b for n, b in pictures}
files = set()
for n, b in pictures:
    w = f'pictures.txt:{n}'
    if b['folder'] not in ('food', 'restaurant'):
        fault(w, 'folder must be food or restaurant')
    if not re.match(r'^[a-z0-9-]+\.(png|jpg)$', b['file']):
        fault(w, 'file must be a lower-case name ending in .png or .jpg')
    if (b['folder'], b['file']) in files:
        fault(w, 'file used twice in its folder')
    files.add((b['folder'], b['file']))
    if not b['credit'].startswith('Drawing: '):
        fault(w, 'credit must start with "Drawing: "')
    draws = b.get('draw', [])
    if not draws:
        fault(w, 'no draw: lines')
        continue
    first = tokens(draws[0])
    if first[0] not in ('size', 'mapview'):
        fault(w, 'the first draw: line must be size or mapview')
    for d in draws:
        t = tokens(d)
        cmd, args = t[0], t[1:]
        if cmd not in PIC_CMDS:
            fault(w, f'unknown drawing command "{cmd}"')
            continue
        if PIC_CMDS[cmd] is not None and len(args) != PIC_CMDS[cmd]:
            fault(w, f'"{cmd}" takes {PIC_CMDS[cmd]} values')
            continue
        if cmd in ('rect', 'ellipse'):
            if not (COLOUR_RE.match(args[4]) and COLOUR_RE.match(args[5])):
                fault(w, f'bad colour in "{d}"')
        elif cmd == 'fill' and not COLOUR_RE.match(args[0]):
            fault(w, f'bad colour in "{d}"')
        elif cmd == 'polygon':
            if len(args) < 2 or not COLOUR_RE.match(args[0]) or not COLOUR_RE.match(args[1]):
                fault(w, f'bad colour in "{d}"')
            check_points(w, args[2:], 3)
        elif cmd in ('line', 'dots'):
            if len(args) < 2 or not COLOUR_RE.match(args[1]):
                fault(w, f'bad width or colour in "{d}"')
            check_points(w, args[2:], 2 if cmd == 'line' else 1)
        elif cmd == 'text':
            if len(args) != 6 or args[4] not in ('left', 'center', 'right') or not args[5].startswith('"'):
                fault(w, f'text takes x y height colour align "text": "{d}"')

# ---- maps, cities, districts -----------------------------------------------------------
MAP_CMDS = ('land', 'area', 'river', 'line', 'lane', 'street', 'station', 'label')
maps = read_blocks('maps.txt', ['key', 'file', 'extent', 'size', 'credit'], [], ['draw'])
map_keys = unique_keys('maps.txt', maps, lambda b: b['key'])
map_by_key = {}
for n, b in maps:
    w = f'maps.txt:{n}'
    ext = [number(w, v, integer=False) for v in b['extent'].split()]
    size = [number(w, v, 1, 2000) for v in b['size'].split()]
    if len(ext) != 4 or None in ext or ext[0] >= ext[2] or ext[1] >= ext[3]:
        fault(w, 'extent must be x0 y0 x1 y1 with x0 < x1 and y0 < y1')
        continue
    if len(size) != 2 or None in size:
        fault(w, 'size must be width and height')
        continue
    if abs((ext[2] - ext[0]) / size[0] - (ext[3] - ext[1]) / size[1]) > 1e-6:
        fault(w, 'the picture must have the same scale on both axes')
    if not re.match(r'^[a-z0-9-]+\.png$', b['file']):
        fault(w, 'a map file is a lower-case name ending in .png')
    streets, labels, stations = set(), set(), set()
    draws = b.get('draw', [])
    if not draws or tokens(draws[0])[0] != 'land':
        fault(w, 'the first draw: line must be land')
    for d in draws:
        t = tokens(d)
        cmd, args = t[0], t[1:]
        if cmd not in MAP_CMDS:
            fault(w, f'unknown map command "{cmd}"')
        elif cmd == 'street':
            if len(args) < 4 or not args[1].startswith('"'):
                fault(w, f'street takes width "name" and points: "{d}"')
                continue
            streets.add(args[1].strip('"'))
            varlan_name(w, args[1].strip('"'))
            for x, y in check_points(w, args[2:], 2):
                if not (ext[0] <= x <= ext[2] and ext[1] <= y <= ext[3]):
                    fault(w, f'street point {x},{y} outside the extent')
        elif cmd == 'station':
            if len(args) != 4 or args[0] not in ('metro', 'tram'):
                fault(w, f'station takes metro|tram x y "name": "{d}"')
                continue
            stations.add(args[3].strip('"'))
        elif cmd == 'label':
            if len(args) != 5 or not args[4].startswith('"') or not COLOUR_RE.match(args[3]):
                fault(w, f'label takes x y height colour "text": "{d}"')
                continue
            labels.add(args[4].strip('"'))
            varlan_name(w, args[4].strip('"'))
        elif cmd == 'area':
            check_points(w, args[2:], 3)
        elif cmd in ('river', 'line'):
            check_points(w, args[2:], 2)
        elif cmd == 'lane':
            check_points(w, args[1:], 2)
    map_by_key[b['key']] = dict(extent=ext, streets=streets, labels=labels, stations=stations, line=n,
                                credit=b['credit'])

cities = read_blocks('cities.txt', ['key', 'name', 'region', 'map', 'phone'])
city_keys = unique_keys('cities.txt', cities, lambda b: b['key'])
city_by_key = {b['key']: b for n, b in cities}
for n, b in cities:
    w = f'cities.txt:{n}'
    varlan_name(w, b['name'])
    if b['region'] not in region_keys:
        fault(w, f'unknown region "{b["region"]}"')
    if b['map'] not in map_by_key:
        fault(w, f'unknown map "{b["map"]}"')
    if not re.match(r'^0\d\d$', b['phone']):
        fault(w, 'phone is an area code of a 0 and two digits')

districts = read_blocks('districts.txt', ['key', 'name', 'city', 'rect', 'transit'])
district_keys = unique_keys('districts.txt', districts, lambda b: b['key'])
district_by_key = {}
for n, b in districts:
    w = f'districts.txt:{n}'
    varlan_name(w, b['name'])
    r = [number(w, v, integer=False) for v in b['rect'].split()]
    if len(r) != 4 or None in r or r[0] >= r[2] or r[1] >= r[3]:
        fault(w, 'rect must be x0 y0 x1 y1 with x0 < x1 and y0 < y1')
        continue
    c = city_by_key.get(b['city'])
    if c is None:
        fault(w, f'unknown city "{b["city"]}"')
        continue
    m = map_by_key.get(c['map'])
    if m:
        e = m['extent']
        if not (e[0] <= r[0] and r[2] <= e[2] and e[1] <= r[1] and r[3] <= e[3]):
            fault(w, 'the rectangle does not lie inside its city\'s map')
        if b['name'] not in m['labels']:
            fault(w, 'the city map has no label with the district\'s name')
    transit = [t.strip() for t in b['transit'].split(';')]
    district_by_key[b['key']] = dict(rect=r, city=b['city'], transit=transit, name=b['name'], line=n)
    if m:
        for t in transit:
            if t.split(' (')[0] not in m['stations']:
                fault(w, f'transit "{t}" names no station of the city map')
for ck in city_keys:
    ds = [d for d in district_by_key.values() if d['city'] == ck]
    if not 3 <= len(ds) <= 5:
        fault('districts.txt', f'city "{ck}" has {len(ds)} districts, not 3 to 5')
    for i, a in enumerate(ds):
        for bb in ds[i + 1:]:
            ra, rb = a['rect'], bb['rect']
            if ra[0] < rb[2] and rb[0] < ra[2] and ra[1] < rb[3] and rb[1] < ra[3]:
                fault(f'districts.txt:{bb["line"]}', f'overlaps district {a["name"]}')

# ---- restaurants --------------------------------------------------------------------------
TEXTS = ['address', 'tel', 'fax', 'open', 'closed', 'cuisine', 'dishes', 'feature', 'info', 'metro', 'sight', 'web']
restaurants = read_blocks('restaurants.txt', ['key', 'name', 'city', 'district', 'position', 'rate', 'price'] + TEXTS,
                          ['picture', 'locate'])
unique_keys('restaurants.txt', restaurants, lambda b: b['key'])
for n, b in restaurants:
    w = f'restaurants.txt:{n}'
    varlan_name(w, b['name'])
    number(w, b['rate'], 1, 5)
    number(w, b['price'], 1, 5)
    c = city_by_key.get(b['city'])
    d = district_by_key.get(b['district'])
    if c is None or d is None or d['city'] != b['city']:
        fault(w, 'unknown city, or a district that is not in the city')
        continue
    p = [number(w, v, integer=False) for v in b['position'].split()]
    if len(p) != 2 or None in p:
        fault(w, 'position must be x y')
        continue
    inside = [k for k, dd in district_by_key.items() if dd['city'] == b['city']
              and dd['rect'][0] <= p[0] <= dd['rect'][2] and dd['rect'][1] <= p[1] <= dd['rect'][3]]
    if inside != [b['district']]:
        fault(w, f'the position lies in the districts {inside}, not in exactly its own')
    m = map_by_key.get(c['map'])
    if m and not any(b['address'].startswith(s + ' ') for s in m['streets']):
        fault(w, 'the address does not start with a street of the city map')
    if f', {d["name"]}, {c["name"]}' not in b['address']:
        fault(w, 'the address should end with the district and the city')
    for f_ in ('tel', 'fax'):
        if not re.match(r'^' + c['phone'] + r' \d{3} \d{4}$', b[f_]):
            fault(w, f'{f_} does not follow "{c["phone"]} ddd dddd"')
    for k in [x.strip() for x in b['dishes'].split(',')]:
        if k not in food_keys:
            fault(w, f'unknown dish "{k}"')
    if b['metro'] not in d['transit']:
        fault(w, 'metro is not one of the transit stops of the district')
    if not re.match(r'^www\.example-varlo\.test/[a-z0-9-]+$', b['web']):
        fault(w, 'web must be www.example-varlo.test/<name>')
    for f_ in ('picture', 'locate'):
        if f_ in b:
            pb = picture_by_key.get(b[f_])
            if pb is None or pb['folder'] != 'restaurant':
                fault(w, f'{f_} "{b[f_]}" is no restaurant picture of pictures.txt')
            elif f_ == 'locate':
                t = tokens(pb['draw'][0])
                if t[0] != 'mapview' or t[1] != b['city']:
                    fault(w, 'a locating picture is a mapview of the restaurant\'s city')
for n, b in pictures:
    t = tokens(b['draw'][0]) if b.get('draw') else []
    if t and t[0] == 'mapview':
        m = map_by_key.get(city_by_key.get(t[1], {}).get('map', ''))
        if m is None:
            fault(f'pictures.txt:{n}', f'mapview of unknown city "{t[1]}"')
        elif b['credit'] != m['credit']:
            fault(f'pictures.txt:{n}', 'a locating picture carries the credit of the map it is cut from')

# ---- pages -----------------------------------------------------------------------------
REGION_TAGS = {'page', 'regiontitle', 'dofchapter', 'dftopic', 'dithead', 'ciepara', 'dfilist', 'dfditem',
               'dishid', 'dishname'}
MEAL_TAGS = {'meal', 'ttitle', 'dithead', 'dfilist', 'dfditem', 'dishid', 'dishname'}
HEADINGS = {'regiontitle', 'dofchapter', 'dftopic', 'dithead', 'ttitle'}

def check_page(where, path, tags, root):
    """Checks one page; returns the keys of the foods that it links to."""
    links = set()
    try:
        with open(path, encoding='utf-8') as f:
            raw = f.read()
        if not raw.startswith('<') or raw.startswith('<?xml'):
            fault(where, f'{os.path.basename(path)} must begin with "<" and have no XML declaration or byte-order mark')
        tree = ET.parse(path)
    except (ET.ParseError, OSError, UnicodeDecodeError) as e:
        fault(where, f'{os.path.basename(path)} is not well-formed XML: {e}')
        return links
    r = tree.getroot()
    if r.tag != root:
        fault(where, f'the root element must be <{root}>')
    headings = set()
    children = list(r.iter())
    for i, el in enumerate(children):
        if el.tag not in tags:
            fault(where, f'element <{el.tag}> is not part of this page\'s vocabulary')
        if el.attrib:
            fault(where, f'<{el.tag}> has attributes, which the pages ignore')
        if el.tag in HEADINGS:
            text = ''.join(el.itertext())
            # Anchor names are the heading texts; keep them to plain characters so that links to them work.
            plain = re.match(r'^[A-Za-z0-9 ,:\-]+$', text) is not None
            if len(el) or not text or (el.tag not in ('regiontitle', 'ttitle') and not plain):
                fault(where, f'heading "{text}" must be plain text (letters, digits, spaces, , : -)')
            if text in headings:
                fault(where, f'heading "{text}" used twice (its anchor would be ambiguous)')
            headings.add(text)
        if el.tag == 'dishid':
            k = (el.text or '').strip()
            nxt = children[i + 1] if i + 1 < len(children) else None
            if k not in food_keys:
                fault(where, f'food link to unknown food "{k}"')
            else:
                links.add(k)
                if nxt is None or nxt.tag != 'dishname':
                    fault(where, f'<dishid>{k}</dishid> must be followed by its <dishname>')
                elif (nxt.text or '') != food_by_key[k]['name']:
                    fault(where, f'<dishname> of "{k}" should be the food\'s name "{food_by_key[k]["name"]}"')
    if root == 'page' and sum(1 for el in children if el.tag == 'dofchapter') == 0:
        fault(where, 'a region page needs at least one chapter')
    return links


for n, (k, name, page) in regions:
    links = check_page(f'regions.txt:{n}', os.path.join(FOLDER, 'pages', page), REGION_TAGS, 'page')
    for fk, fb in food_by_key.items():
        if fb['region'] == k and fk not in links:
            fault(f'regions.txt:{n}', f'the page does not link to its food "{fk}"')

meals = read_lines('meals.txt', 4)
unique_keys('meals.txt', meals, lambda r: r[0])
for n, (k, title, owner, page) in meals:
    if owner not in food_keys:
        fault(f'meals.txt:{n}', f'unknown owner food "{owner}"')
    check_page(f'meals.txt:{n}', os.path.join(FOLDER, 'pages', page), MEAL_TAGS, 'meal')

for n, b in foods:
    if 'picture' in b:
        pb = picture_by_key.get(b['picture'])
        if pb is None or pb['folder'] != 'food':
            fault(f'foods.txt:{n}', f'picture "{b["picture"]}" is no food picture of pictures.txt')

used = {b['picture'] for n, b in foods if 'picture' in b}
used |= {b[f] for n, b in restaurants for f in ('picture', 'locate') if f in b}
for n, b in pictures:
    if b['key'] not in used:
        fault(f'pictures.txt:{n}', f'picture "{b["key"]}" is used by no food or restaurant')

# ---- counts -------------------------------------------------------------------------------
prefix = {}
for n, b in foods:
    words = fold_for_search(b['name']).split()
    if words:
        prefix[words[0][:2]] = prefix.get(words[0][:2], 0) + 1
counts = dict(foods=len(foods), phrases=len(phrases), regions=len(regions), meals=len(meals), cities=len(cities),
              districts=len(districts), restaurants=len(restaurants),
              food_pictures=sum(1 for n, b in foods if 'picture' in b),
              restaurant_pictures=sum(1 for n, b in restaurants if 'picture' in b),
              largest_first_syllable_family=max(prefix.values()) if prefix else 0)
for k, lo in [('foods', 150), ('phrases', 300), ('regions', 6), ('meals', 6), ('cities', 3), ('restaurants', 45),
              ('food_pictures', 20), ('restaurant_pictures', 15), ('largest_first_syllable_family', 55)]:
    if counts[k] < lo:
        fault('counts', f'{k} is {counts[k]}, fewer than {lo}')

for f_ in faults:
    print(f_)
print(' '.join(f'{k}={v}' for k, v in counts.items()))
sys.exit(1 if faults else 0)
