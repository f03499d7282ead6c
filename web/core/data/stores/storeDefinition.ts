/**
 * One store, described once: where its rows live, how its records map to them, what a write or a
 * pull must carry, who keeps it sealed or in step with the server, and what users call it. The
 * store map, the encrypted-store lists, the mapping and validation tables, the merge rules, the
 * sync configurations and the labels are all read off these definitions.
 */
import type { DatabaseRole } from '../databaseName';

/** How one role keeps a store in step with the server. */
export interface StoreSync {
  /**
   * The list query an on-demand fetch runs: its constant in the list documents and its root field.
   * Without one the fetch runs the store's pull.
   */
  readonly list?: readonly [listKey: string, queryName: string];
}

export interface StoreDefinition {
  /** The name screens, hooks and the sync engine use. */
  readonly name: string;
  /** Another store's table this name reads and writes too (the school record); else the table is `name`. */
  readonly table?: string;
  /** A view over other stores: read-only, keyed by `key` (`id` when left out). */
  readonly view?: {
    readonly key?: 'student_id';
    /** Encrypted tables whose decrypted fields are laid over the view's rows, tried in this order. */
    readonly sources?: readonly string[];
  };
  /** The roles whose databases keep this store's records sealed. */
  readonly encrypted?: readonly DatabaseRole[];
  /** Columns blanked in sealed rows: their values live only in the sealed payload. */
  readonly sensitive?: readonly string[];
  /** Columns holding JSON text: written as JSON, parsed when read. */
  readonly json?: readonly string[];
  /** JSON columns whose lists are stored whole, without reducing their objects to ids. */
  readonly rawJson?: readonly string[];
  /** camelCase field to column, where the column is not the field's snake_case form. */
  readonly columns?: Readonly<Record<string, string>>;
  /** Fields a record written locally must carry. */
  readonly required?: readonly string[];
  /** Fields that must be finite numbers when present. */
  readonly numeric?: readonly string[];
  /** Fields a pulled record must carry (`id` alone when left out). */
  readonly pullRequired?: readonly string[];
  /** Versioned documents are edited in place: a pull never overwrites a local draft. Else the last write wins. */
  readonly merge?: 'VERSION_AWARE';
  /** What users see it called; its name made readable when left out. */
  readonly label?: string;
  /**
   * Its contents follow a teacher's classes and subjects: pull cursors reset when that scope changes,
   * and the stores are pulled again one after another, this number giving the place (1 first).
   */
  readonly teacherScoped?: number;
  /** The roles that sync it; which operations serve it comes from the contract's sync rows. */
  readonly sync?: { readonly admin?: StoreSync; readonly teacher?: StoreSync };
}
