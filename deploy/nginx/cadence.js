// The content server's checks at the edge, for nginx's njs module.
//
// A song URL is /{stamp}/{signature}/mp3/{id}.mp3: the stamp is the date-time yyyyMMddHHmm
// read in the zone of $cadence_stamp_zone_minutes, the signature MD5(key + stamp +
// "/mp3/{id}.mp3") in lowercase hex. The request is passed to the internal /mp3/ location
// only when the stamp lies within $cadence_window_minutes of the server's clock and the
// signature matches; else 403. Anything that is not that layout (ids are plain digits) is
// 404, so no path leaves the song folder. The keys are read from $cadence_key_file on every
// request: replacing that file rotates them.

import crypto from 'crypto';
import fs from 'fs';

const kMaxIdDigits = 9;

function allDigits(s) {
    return s.length > 0 && /^[0-9]+$/.test(s);
}

// The parts of a raw request target (query dropped, escapes decoded as the other server
// does), or null when it is not a song path.
function songPath(target) {
    const query = target.indexOf('?');
    let path = query < 0 ? target : target.substring(0, query);
    try {
        path = decodeURIComponent(path);
    } catch (e) {
        return null;
    }
    const parts = path.split('/');
    // '', stamp, signature, 'mp3', file
    if (parts.length !== 5 || parts[0] !== '' || parts[3] !== 'mp3') return null;
    const file = parts[4];
    if (file.length <= 4 || file.substring(file.length - 4) !== '.mp3') return null;
    const id = file.substring(0, file.length - 4);
    if (!allDigits(id) || id.length > kMaxIdDigits) return null;
    return {stamp: parts[1], signature: parts[2], file: file};
}

// Unix seconds of a 12-digit stamp in the given zone; null when it is not a real date-time.
function stampToUnix(stamp, zoneMinutes) {
    if (stamp.length !== 12 || !allDigits(stamp)) return null;
    const year = Number(stamp.substring(0, 4));
    const month = Number(stamp.substring(4, 6));
    const day = Number(stamp.substring(6, 8));
    const hour = Number(stamp.substring(8, 10));
    const minute = Number(stamp.substring(10, 12));
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59) return null;
    const ms = Date.UTC(year, month - 1, day, hour, minute);
    // Date.UTC rolls 31 April over into May: such a day is not a date.
    if (new Date(ms).getUTCDate() !== day) return null;
    return ms / 1000 - zoneMinutes * 60;
}

function inWindow(at, nowUnix, windowMinutes) {
    const age = nowUnix - at;
    const window = windowMinutes * 60;
    return age >= -window && age < window + 60;
}

// Compares in time that does not depend on where the texts differ.
function sameText(a, b) {
    if (a.length !== b.length) return false;
    let diff = 0;
    for (let i = 0; i < a.length; i++) diff |= a.charCodeAt(i) ^ b.charCodeAt(i);
    return diff === 0;
}

// The keys of the key file, one a line without trailing blanks: the first signs, the
// others are still accepted while a rotation reaches every player. Null when the file
// cannot be read.
function readKeys(file) {
    let text;
    try {
        text = fs.readFileSync(file, 'utf8');
    } catch (e) {
        return null;
    }
    // A '#' line is a note, never a key that would sign.
    return text.split('\n')
        .map((line) => line.replace(/[\r \t]+$/, ''))
        .filter((line) => line.length > 0 && line[0] !== '#');
}

function number(r, name) {
    const value = Number(r.variables[name]);
    return isFinite(value) ? value : NaN;
}

function refuse(r, status) {
    r.headersOut['Cache-Control'] = 'no-store';
    corsHeaders(r);
    r.return(status);
}

function corsHeaders(r) {
    const origin = r.variables.cadence_page_origin;
    if (!origin) return;
    r.headersOut['Access-Control-Allow-Origin'] = origin;
    r.headersOut['Access-Control-Expose-Headers'] = 'Content-Length, Content-Range, ETag';
}

function song(r) {
    if (r.method === 'OPTIONS') {
        // The page's preflight for a range request.
        corsHeaders(r);
        r.headersOut['Access-Control-Allow-Methods'] = 'GET, HEAD';
        r.headersOut['Access-Control-Allow-Headers'] = 'Range';
        r.headersOut['Access-Control-Max-Age'] = '86400';
        r.return(204);
        return;
    }
    const path = songPath(r.variables.request_uri);
    if (!path) {
        refuse(r, 404);
        return;
    }
    const windowMinutes = number(r, 'cadence_window_minutes');
    const zoneMinutes = number(r, 'cadence_stamp_zone_minutes');
    const keys = readKeys(r.variables.cadence_key_file);
    if (!keys || keys.length === 0 || isNaN(windowMinutes) || isNaN(zoneMinutes)) {
        // The file's name only: its content never reaches a log.
        r.error('cadence: no signing key in ' + r.variables.cadence_key_file + ' or no window and zone set');
        r.headersOut['Cache-Control'] = 'no-store';
        r.return(500);
        return;
    }
    const at = stampToUnix(path.stamp, zoneMinutes);
    let signed = false;
    for (let i = 0; i < keys.length; i++) {
        const key = keys[i];
        const expected = crypto.createHash('md5').update(key + path.stamp + '/mp3/' + path.file).digest('hex');
        signed = sameText(path.signature, expected) || signed;
    }
    if (at === null || !inWindow(at, Math.floor(Date.now() / 1000), windowMinutes) || !signed) {
        refuse(r, 403);
        return;
    }
    r.internalRedirect('/mp3/' + path.file);
}

// The time service: the server's clock in milliseconds since 1970 UTC, as text.
function time(r) {
    const reply = {
        api: 'cadence.time.now',
        v: '1.0',
        ret: ['SUCCESS::ok'],
        data: {t: String(Date.now())},
    };
    r.headersOut['Content-Type'] = 'application/json';
    r.headersOut['Cache-Control'] = 'no-store';
    corsHeaders(r);
    r.return(200, JSON.stringify(reply));
}

// The request target with the signature shown as "***", for the access log.
function maskedTarget(r) {
    const target = r.variables.request_uri;
    if (!target) return '-';
    const parts = target.split('/');
    // Whatever the layout, the segment where a signature would stand is hidden.
    if (parts.length >= 4 && parts[0] === '') parts[2] = '***';
    return parts.join('/').replace(/[\x00-\x1f\x7f"\\]/g, '?');
}

export default {song, time, maskedTarget};
