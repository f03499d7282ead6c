/**
 * The records side of `DB`: saving, reading, paging and searching a store's records, each call
 * handed to the record modules with the service's context.
 */
import { DatabaseSession } from './databaseSession';
import type { DataRecord, Row } from './mapping/rowMapping';
import * as reads from './recordReads';
import * as search from './recordSearch';
import * as syncFacts from './syncReadFacts';
import type { PageResult, WhereClause } from './recordReads';
import * as bulk from './bulkWrites';
import * as removals from './recordRemovals';
import * as writes from './recordWrites';

export class DatabaseRecords extends DatabaseSession {
  put(storeName: string, record: DataRecord, offline?: boolean): Promise<true> {
    return this.run(() => writes.put(this.ctx, storeName, record, offline));
  }

  bulkPut(storeName: string, records: DataRecord[], offline?: boolean): Promise<true> {
    return this.run(() => writes.bulkPut(this.ctx, storeName, records, offline));
  }

  bulkPutAtomic(
    storeName: string,
    records: DataRecord[],
    offline?: boolean,
    options?: bulk.BulkPutOptions,
  ): Promise<true> {
    return this.run(() => bulk.bulkPutAtomic(this.ctx, storeName, records, offline, options));
  }

  remove(storeName: string, id: string): Promise<void> {
    return this.run(() => removals.remove(this.ctx, storeName, id));
  }

  removeMany(storeName: string, ids: readonly string[], options?: { remoteDelete?: boolean }): Promise<void> {
    return this.run(() => removals.removeMany(this.ctx, storeName, ids, options));
  }

  clearDirty(storeName: string, ids: readonly string[]): Promise<void> {
    return this.run(() => removals.clearDirty(this.ctx, storeName, ids));
  }

  get(storeName: string, id: string): Promise<DataRecord | null> {
    return this.run(() => reads.get(this.ctx, storeName, id));
  }

  getMany(storeName: string, ids: readonly string[]): Promise<DataRecord[]> {
    return this.run(() => reads.getMany(this.ctx, storeName, ids));
  }

  getByField(storeName: string, column: string, value: unknown): Promise<DataRecord[]> {
    return this.run(() => reads.getByField(this.ctx, storeName, column, value));
  }

  getAll(storeName: string, orderBy?: string): Promise<DataRecord[]> {
    return this.run(() => reads.getAll(this.ctx, storeName, orderBy));
  }

  /** A sync step's first read of a store: `_meta` values, open changes, temporary rows (see `getSyncStepFacts`). */
  getSyncStepFacts(storeName: string, metaKeys: readonly string[]): Promise<syncFacts.SyncStepFacts> {
    return this.run(() => syncFacts.getSyncStepFacts(this.ctx, storeName, metaKeys));
  }

  /** Per local row of a store (or of `scope`), what a pull weighs its records against (see `getMergeFacts`). */
  getMergeFacts(storeName: string, scope?: syncFacts.MergeFactsScope): Promise<DataRecord[]> {
    return this.run(async () => syncFacts.getMergeFacts(this.ctx, storeName, await this.columnsOf(storeName), scope));
  }

  getPage(
    storeName: string,
    pageSize?: number,
    offset?: number,
    where?: WhereClause | null,
    orderBy?: string,
  ): Promise<PageResult> {
    return this.run(() => reads.getPage(this.ctx, storeName, pageSize, offset, where, orderBy));
  }

  searchPage(
    storeName: string,
    text: string,
    fallbackFields?: readonly string[] | null,
    pageSize?: number,
    offset?: number,
    searchStore?: string | null,
    where?: WhereClause | null,
  ): Promise<PageResult> {
    return this.run(() =>
      search.searchPage(this.ctx, storeName, text, fallbackFields, pageSize, offset, searchStore, where),
    );
  }

  plainColumns(storeName: string, columns: readonly string[], where?: WhereClause | null): Promise<Row[]> {
    return this.run(() => reads.plainColumns(this.ctx, storeName, columns, where));
  }

  countLocal(storeName: string): Promise<number | null> {
    return this.run(() => reads.countLocal(this.ctx, storeName));
  }

  populateFts(): Promise<Record<string, number>> {
    return this.run(() => search.populateFts(this.ctx));
  }

  indexWeeklyReportsOfArrivedStudents(): Promise<number> {
    return this.run(() => search.indexWeeklyReportsOfArrivedStudents(this.ctx));
  }

  async putTeacher(record: DataRecord, offline?: boolean): Promise<void> {
    await this.put('teachers', record, offline);
  }

  async putNonTeachingStaff(record: DataRecord, offline?: boolean): Promise<void> {
    await this.put('non_teaching_staff', record, offline);
  }

  getTeacher(id: string): Promise<DataRecord | null> {
    return this.get('teachers', id);
  }

  getNonTeachingStaff(id: string): Promise<DataRecord | null> {
    return this.get('non_teaching_staff', id);
  }

  getAllTeachers(): Promise<DataRecord[]> {
    return this.getAll('teachers');
  }
}
