/**
 * One synced store, described once: what the page keeps of it, what the stand-in school server
 * offers, and the sync operations that carry it between them. The sync rows, the selections, the
 * server's store table and the page's store definitions are all read off these descriptions, so
 * adding a store is one description plus the feature code that uses it.
 *
 * Plain data only: the page and the stand-in server both import it.
 */

/**
 * What a record field holds. Text and references (another record's id, `student` stored as
 * `student_id`) are TEXT columns, JSON values are TEXT columns holding JSON, numbers are REAL or
 * INTEGER columns.
 */
export type FieldKind = 'text' | 'number' | 'json' | 'reference';

export interface FieldDescription {
  readonly kind: FieldKind;
  /** The column, where it is not the field's snake_case form. */
  readonly column?: string;
  /** A JSON list kept whole, its objects not reduced to their ids. */
  readonly whole?: true;
  /** Blanked in sealed rows: the value lives only in the sealed payload. */
  readonly sealed?: true;
  /** No column of its own: the value travels only inside the sealed payload of the record. */
  readonly payloadOnly?: true;
  /** A number the page does not refuse on a local write when it is not one. */
  readonly unchecked?: true;
}

/** The roles whose local databases may keep a store sealed. */
export type StoreRole = 'admin' | 'teacher' | 'non-teaching-staff';

/**
 * How a teacher's pull differs from the administrator's pull of the same store. Stores without one
 * select exactly the administrator's fields.
 */
export interface SelectionRule {
  /** Fields (dotted paths for nested ones) the teacher's document leaves out. */
  readonly without?: readonly string[];
  /** Fields whose sub-selection the teacher's document replaces. */
  readonly replace?: Readonly<Record<string, string>>;
  /** Fields the teacher's document selects in addition, at the end. */
  readonly adding?: string;
}

/** How one role's sync carries a store. */
export interface RoleSync {
  /** Its place in the role's sync order, smallest first (numbers leave room to insert a store). */
  readonly place: number;
  /**
   * The pull entity (`Get<entity>Changes`, answered on `get<entity>Changes`), or [entity, root field]
   * for a pull answered on a root field named otherwise.
   */
  readonly pull?: string | readonly [entity: string, rootField: string];
  /** The push entity (`Sync<entity>`). */
  readonly push?: string;
  /** The pull answers whole records as one JSON value instead of typed items. */
  readonly whole?: true;
  /**
   * The list query the page's on-demand fetch runs instead of the pull: its constant in the page's
   * list documents and its root field.
   */
  readonly list?: readonly [listKey: string, queryName: string];
  /** The server offers these operations, but the page does not sync the store for this role. */
  readonly serverOnly?: true;
}

export interface TeacherSync extends RoleSync {
  /** The teacher's own pull selection, or how it differs from the administrator's. */
  readonly selection?: string | SelectionRule;
}

export interface StoreDescription {
  /** The store's name, as the page's screens and the sync documents' `storeName` give it. */
  readonly name: string;
  /** The GraphQL type of its records. */
  readonly type: string;
  /**
   * Another store whose table (and the server's collection) this store shares: the administrator's
   * `school` is the teacher's `schools`. The fields then belong to that store.
   */
  readonly table?: string;
  /** The page keeps no table of it; a local store of the same name, if any, is a view of its own. */
  readonly local?: false;
  /** What users see it called; its name made readable when left out. */
  readonly label?: string;
  /** The roles whose local databases keep its records sealed. */
  readonly sealedFor?: readonly StoreRole[];
  /**
   * Record fields whose storage is more than a plain TEXT column of the snake_case name: JSON,
   * numbers, references and text kept under another column name.
   */
  readonly fields?: Readonly<Record<string, FieldKind | FieldDescription>>;
  /** Fields a record written locally must carry. */
  readonly required?: readonly string[];
  /** Fields a pulled record must carry (`id` alone when left out). */
  readonly pullRequired?: readonly string[];
  /**
   * Fields the server refuses a push without. Left out: the pull-required fields but `id` and
   * `schoolId` (the server takes the school from the caller's token).
   */
  readonly pushRequired?: readonly string[];
  /** Its records carry a `version` that every write accepted by the server raises. */
  readonly versioned?: true;
  /** Edited in place as a draft: a pull never overwrites a local draft. Else the last write wins. */
  readonly merge?: 'VERSION_AWARE';
  /**
   * Its contents follow a teacher's classes and subjects: pull cursors reset when that scope
   * changes, and the stores are pulled again one after another, this number giving the place.
   */
  readonly teacherScoped?: number;
  /** The administrator's pull selection (what a typed pull selects under `items`). */
  readonly selection?: string;
  /** What the on-demand fetch's list query selects. */
  readonly listSelection?: string;
  readonly admin?: RoleSync;
  readonly teacher?: TeacherSync;
}

/** A field's description in its long form. */
export const fieldOf = (spec: FieldKind | FieldDescription): FieldDescription =>
  typeof spec === 'string' ? { kind: spec } : spec;

/** `feeBreakdown` → `fee_breakdown`. */
export const snakeCase = (field: string): string => field.replace(/[A-Z]/g, (c) => `_${c.toLowerCase()}`);

/** The column a field is stored in (for a reference, the column of its id). */
export function columnOf(field: string, spec: FieldKind | FieldDescription): string {
  const { kind, column } = fieldOf(spec);
  return column ?? (kind === 'reference' ? `${snakeCase(field)}_id` : snakeCase(field));
}

/** A description list that contradicts itself; thrown when the list is read, so it never ships. */
export class StoreDescriptionError extends Error {
  readonly code = 'BAD_STORE_DESCRIPTION';

  constructor(message: string) {
    super(message);
    this.name = 'StoreDescriptionError';
  }
}

/**
 * The list as given, once checked: names are unique; a store that shares a table names a store
 * with its own and has no fields; each role's places are unique and each role's sync has a pull or a
 * push; a teacher's pull is answered on `get<entity>Changes`; a teacher selection goes with a typed teacher pull; a payload-only field belongs to a sealed
 * store.
 */
export function checkStoreDescriptions(descriptions: readonly StoreDescription[]): readonly StoreDescription[] {
  const byName = new Map<string, StoreDescription>();
  for (const d of descriptions) {
    if (byName.has(d.name)) throw new StoreDescriptionError(`Store "${d.name}" is described twice`);
    byName.set(d.name, d);
  }
  for (const role of ['admin', 'teacher'] as const) {
    const places = new Map<number, string>();
    for (const d of descriptions) {
      const sync = d[role];
      if (!sync) continue;
      const other = places.get(sync.place);
      if (other !== undefined) {
        throw new StoreDescriptionError(`Stores "${other}" and "${d.name}" take the same place in the ${role}'s sync`);
      }
      places.set(sync.place, d.name);
      if (!sync.pull && !sync.push)
        throw new StoreDescriptionError(`Store "${d.name}": the ${role}'s sync has no operation`);
    }
  }
  for (const d of descriptions) {
    if (d.table !== undefined) {
      const owner = byName.get(d.table);
      if (!owner || owner.table !== undefined) {
        throw new StoreDescriptionError(`Store "${d.name}": no store owns table "${d.table}"`);
      }
      if (d.fields)
        throw new StoreDescriptionError(`Store "${d.name}": the fields of "${d.table}" belong to that store`);
    }
    if (Array.isArray(d.teacher?.pull)) {
      throw new StoreDescriptionError(`Store "${d.name}": a teacher's pull is answered on its own root field`);
    }
    if (d.teacher?.selection && (!d.teacher.pull || d.teacher.whole)) {
      throw new StoreDescriptionError(`Store "${d.name}": a teacher selection needs a typed teacher pull`);
    }
    for (const [field, spec] of Object.entries(d.fields ?? {})) {
      if (fieldOf(spec).payloadOnly && !d.sealedFor?.length) {
        throw new StoreDescriptionError(
          `Store "${d.name}": field "${field}" has no column and the store is not sealed`,
        );
      }
    }
  }
  return descriptions;
}
