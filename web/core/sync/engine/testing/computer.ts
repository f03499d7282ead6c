/**
 * One computer of a school for tests against the stand-in server: its own database over the real
 * SQL bridge and its own engine, with a switch that makes its pulls fail (to hold a record under
 * its temporary id while something else happens).
 */
import type { LocalDatabase } from '@/core/data/DB';
import { rawConnection } from '@/core/data/testing/rawConnection';
import { adminSyncConfigs } from '../../configs/syncConfigs';
import { ADMIN_SYNC_DOCUMENTS } from '../../documents/adminSyncDocuments';
import { LIST_DOCUMENTS } from '../../documents/listDocuments';
import type { ChangeRecord } from '@/core/data/changeLog';
import { SyncEngine } from '../SyncEngine';
import { httpSyncClient } from './httpSyncClient';

export const ADMIN_CONFIGS = adminSyncConfigs(ADMIN_SYNC_DOCUMENTS, LIST_DOCUMENTS);

export interface ComputerOptions {
  serverUrl: string;
  token: string;
  schoolId: string;
  /** Pull and push page size; small pages make several of few records. */
  pageSize?: number;
}

export class Computer {
  readonly engine: SyncEngine;
  /** While set, every pull request fails before it reaches the server. */
  pullsFail = false;
  /** While set, every request fails before it reaches the server. */
  offline = false;

  constructor(
    readonly db: LocalDatabase,
    options: ComputerOptions,
  ) {
    const client = httpSyncClient(options.serverUrl, options.token);
    const query = client.query.bind(client);
    const mutate = client.mutate.bind(client);
    client.query = ((request: Parameters<typeof query>[0]) => {
      if (this.offline || this.pullsFail) return Promise.reject(new Error('Failed to fetch'));
      return query(request);
    }) as typeof query;
    client.mutate = ((request: Parameters<typeof mutate>[0]) => {
      if (this.offline) return Promise.reject(new Error('Failed to fetch'));
      return mutate(request);
    }) as typeof mutate;
    this.engine = new SyncEngine({
      apolloClient: client,
      db,
      configs: ADMIN_CONFIGS,
      auth: { id: options.schoolId, type: 'admin' },
      maxRetries: 0,
      pageSize: options.pageSize ?? 50,
      pullPageSize: options.pageSize ?? 50,
      storage: null,
    });
    this.engine.setOnline(true);
  }

  sync(store: string): Promise<boolean> {
    return this.engine.syncOne(store);
  }

  /** Makes every change that failed for a passing reason due now, as if its wait were over. */
  async makeDue(): Promise<void> {
    await rawConnection(this.db).execute(
      "UPDATE sync_log SET next_attempt_at = NULL WHERE status = 'failed' AND COALESCE(failure_kind, 'TRANSIENT') = 'TRANSIENT'",
    );
  }

  /** Changes not yet settled: pending, in flight or failed. */
  async openChanges(store?: string): Promise<ChangeRecord[]> {
    const all = [
      ...(await this.db.getSyncQueue('waiting', 10_000)),
      ...(await this.db.getSyncQueue('attention', 10_000)),
    ];
    return all.filter((c) => store === undefined || c.storeName === store);
  }

  /** Syncs the store with every retry due at once until nothing is waiting (at most `rounds` times). */
  async syncUntilQuiet(store: string, rounds = 6): Promise<void> {
    for (let round = 0; round < rounds; round++) {
      await this.makeDue();
      await this.sync(store);
      const waiting = (await this.db.getSyncQueue('waiting', 10_000)).filter((c) => c.storeName === store);
      if (waiting.length === 0) return;
    }
  }
}
