/**
 * Result checker cards as stored: batches (`result_pin_batches`) and cards (`result_pins`, under
 * their serial), both server-only records. Drawing serials, PINs and batch identifiers, the salted
 * scrypt hash a PIN is kept as, and writing a batch with its cards in one transaction.
 */
import { randomInt, scrypt as scryptCallback, type ScryptOptions } from 'node:crypto';
import { coded } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';

export const RESULT_PIN_BATCHES = 'result_pin_batches';
export const RESULT_PINS = 'result_pins';

/** Digits of a PIN: three groups of four on the printed card. */
export const PIN_DIGITS = 12;
const SERIAL_DIGITS = 10;

// Cost 2^11 keeps a batch of 2,000 cards to a few seconds while a guess at a stolen hash stays costly.
export const SCRYPT: ScryptOptions = { N: 2048, r: 8, p: 1 };
export const KEY_BYTES = 32;

export const scrypt = (secret: string, salt: Buffer) =>
  new Promise<Buffer>((resolve, reject) =>
    scryptCallback(secret, salt, KEY_BYTES, SCRYPT, (err, key) => (err ? reject(err) : resolve(key))),
  );

export const digits = (n: number) => Array.from({ length: n }, () => randomInt(0, 10)).join('');
const BATCH_LETTERS = 'ABCDEFGHJKLMNPQRSTUVWXYZ23456789';
const letters = (n: number) =>
  Array.from({ length: n }, () => BATCH_LETTERS[randomInt(0, BATCH_LETTERS.length)]).join('');

export interface BatchData {
  batch: string;
  label: string | null;
  count: number;
  maxUses: number;
  termId: string | null;
  expiresAt: string | null;
  isActive: boolean;
  createdBy: string;
  createdAt: string;
}

export interface PinData {
  serial: string;
  batch: string;
  salt: string;
  pinHash: string;
  usesCount: number;
  /** The student record the card was first used for. */
  studentId: string | null;
  lastUsedAt: string | null;
}

/** A batch identifier no batch has: the day it was made and four random characters. */
export function newBatchId(storage: Storage, nowMs: number): string {
  const day = new Date(nowMs).toISOString().slice(2, 10).replace(/-/g, '');
  for (;;) {
    const id = `RC${day}-${letters(4)}`;
    if (!storage.getRecord(RESULT_PIN_BATCHES, id)) return id;
  }
}

/** A card's stored form before its first use. */
export function unusedCard(batch: string, card: { serial: string; salt: string; pinHash: string }): PinData {
  // Field by field: the generated card beside it also carries its PIN, which is never stored.
  return {
    serial: card.serial,
    batch,
    salt: card.salt,
    pinHash: card.pinHash,
    usesCount: 0,
    studentId: null,
    lastUsedAt: null,
  };
}

/** Writes a batch and its cards in one transaction. */
export function storeBatch(
  storage: Storage,
  schoolId: string,
  data: BatchData,
  cards: PinData[] | Array<{ serial: string; salt: string; pinHash: string }>,
) {
  storage.transaction(() => {
    storage.saveDocument(RESULT_PIN_BATCHES, data.batch, schoolId, { ...data });
    for (const card of cards) {
      // Serials were free when drawn; one taken since (while PINs were hashed) fails the whole batch.
      if (storage.getRecord(RESULT_PINS, card.serial)) throw coded('CONFLICT', 'Please try again.');
      const pin = 'batch' in card ? card : unusedCard(data.batch, card);
      storage.saveDocument(RESULT_PINS, pin.serial, schoolId, { ...pin });
    }
  });
}

/** `count` serials that no card has. */
export function freshSerials(storage: Storage, count: number): string[] {
  const serials = new Set<string>();
  while (serials.size < count) {
    const serial = `S${digits(SERIAL_DIGITS)}`;
    if (!storage.getRecord(RESULT_PINS, serial)) serials.add(serial);
  }
  return [...serials];
}

export const termName = (storage: Storage, termId: string | null) =>
  termId ? String(storage.getRecord('terms', termId)?.data.name ?? '') || null : null;
