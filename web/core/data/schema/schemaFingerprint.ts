/**
 * A fingerprint of the schema script's text (53-bit, two interleaved multiplicative hashes):
 * equal for the same script, different after any change to it. Recorded in `_meta` once the
 * script ran through; the page's build computes it too, for the template database the shell
 * builds from the same script.
 */
export function schemaFingerprint(script: string): string {
  let h1 = 0xdeadbeef;
  let h2 = 0x41c6ce57;
  for (let i = 0; i < script.length; i++) {
    const c = script.charCodeAt(i);
    h1 = Math.imul(h1 ^ c, 2654435761);
    h2 = Math.imul(h2 ^ c, 1597334677);
  }
  h1 = Math.imul(h1 ^ (h1 >>> 16), 2246822507) ^ Math.imul(h2 ^ (h2 >>> 13), 3266489909);
  h2 = Math.imul(h2 ^ (h2 >>> 16), 2246822507) ^ Math.imul(h1 ^ (h1 >>> 13), 3266489909);
  return `${script.length}:${(4294967296 * (2097151 & h2) + (h1 >>> 0)).toString(36)}`;
}
