/**
 * The readers of answer options in running text, which every question importer uses: the option
 * markers ("(b)", "b.", "b)") and the option texts they cut, a stem split from its inline options,
 * a question's leading number or letter, and an answer written as an option's letter.
 */

export const MAX_IMPORTED_OPTIONS = 5;

/**
 * One option marker inside running text: "(b)" after the start, a blank, a digit or one of
 * . , ; : ) ] - ; or "b." / "b)" / "(b." standing alone and followed by a capital, a digit, a blank
 * or the end. Group 1 or group 2 holds the letter.
 */
export const INLINE_OPTION_MARKER = /(?<=^|[\s\d.,;:)\]-])\(([a-hA-H])\)|(?<=^|\s)\(?([a-hA-H])[.)](?=[\p{Lu}\d\s]|$)/u;

export interface OptionMarker {
  /** Where the marker starts and ends in the text. */
  start: number;
  end: number;
  /** The letter's place: a is 0. */
  place: number;
}

/** Every option marker of the text, in order. */
export function optionMarkers(text: string): OptionMarker[] {
  const all = new RegExp(INLINE_OPTION_MARKER.source, 'gu');
  return Array.from(text.matchAll(all), (m) => ({
    start: m.index,
    end: m.index + m[0].length,
    place: (m[1] ?? m[2]).toLowerCase().charCodeAt(0) - 97,
  }));
}

/**
 * The option texts that `markers` cut from `text`, with a marker the writer glued to the previous
 * option ("16d) 18") recovered, at most MAX_IMPORTED_OPTIONS, each without a trailing . , or ;.
 */
export function cutOptions(text: string, markers: OptionMarker[], trailing = /[.,;]\s*$/): string[] {
  const options: string[] = [];
  markers.forEach((marker, i) => {
    const next = markers[i + 1];
    const option = text.slice(marker.end, next ? next.start : text.length).trim();
    const lostNext = next ? next.place === marker.place + 2 : markers.length < 4;
    const glued = lostNext ? splitGluedMarker(option, marker.place + 1) : null;
    if (glued) options.push(...glued);
    else options.push(option);
  });
  return options.slice(0, MAX_IMPORTED_OPTIONS).map((o) => o.replace(trailing, ''));
}

/** "16d) 18" with the letter d looked for → ["16", "18"]; null when the letter is not glued there. */
function splitGluedMarker(option: string, place: number): [string, string] | null {
  const letter = String.fromCharCode(97 + place);
  const glued = new RegExp(`^([\\s\\S]*[^\\s(])\\(?[${letter}${letter.toUpperCase()}][.)]\\)?\\s*(\\S[\\s\\S]*)$`).exec(
    option,
  );
  return glued ? [glued[1].trim(), glued[2].trim()] : null;
}

/** "Which is a noun? (a) run (b) table" → the stem and the options; no options below two markers. */
export function splitInlineOptions(text: string): { stem: string; options: string[] } {
  const markers = optionMarkers(text);
  if (markers.length < 2) return { stem: text.trim(), options: [] };
  return { stem: text.slice(0, markers[0].start).trim(), options: cutOptions(text, markers) };
}

/** "1. What…", "(b) Name…" → the text without its number or letter. */
export function stripLeadingMarker(text: string): string {
  return text.replace(/^\(?(?:[a-hA-H]|\d{1,2})[.)]\s+/, '').trim();
}

/** An answer written as a letter ("b") becomes the option at that place; any other is trimmed. */
export function resolveLetterAnswer(raw: string, options: readonly string[]): string {
  const answer = raw.trim();
  if (!/^[A-Ea-e]$/.test(answer) || options.length === 0) return answer;
  const option = options[answer.toLowerCase().charCodeAt(0) - 97];
  return option ?? answer;
}
