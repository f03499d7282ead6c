import { Icon } from '@mdi/react';
import { mdiDeleteOutline, mdiPencilOutline } from '@mdi/js';
import { useApolloClient } from '@apollo/client';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { newLocalId } from '@/core/sync/hooks/localId';
import { useSyncFetch } from '@/core/sync/hooks/useSyncFetch';
import { useSyncEngine } from '@/core/sync/provider/useSyncEngine';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { confirmDialog } from '@/core/ui/confirm/confirmDialog';
import { CatalogueHeader } from '@/core/ui/lists/CatalogueHeader';
import { errorText } from '@/core/data/errors';
import { CREATE_POLICY, DELETE_POLICY, UPDATE_POLICY, type PolicyAnswers } from '../api/policies';
import { usePolicyCategories } from '../hooks/usePolicyCategories';
import {
  isPending,
  isPublished,
  policyCountText,
  visiblePolicies,
  type PolicyRecord,
  type PolicyValues,
} from '../utils/policies';
import { PolicyForm } from './PolicyForm';
import styles from './Policies.module.css';

/** The school's policies: listed by category, searched, synced, created, edited and removed. */
export function PolicyManager() {
  const client = useApolloClient();
  const engine = useSyncEngine();
  const isOnline = useOnlineStatus();
  const schoolId = useSchoolIdForRole('admin') ?? '';
  const { items, loading, reload } = useLoadFromDB<PolicyRecord>({
    store: 'policies',
    filters: { schoolId },
    pageSize: 500,
    enabled: !!schoolId,
  });
  const { categories } = usePolicyCategories();
  const { save, removeRecord } = useOfflineSave({ store: 'policies', reload });
  const [search, setSearch] = useState('');
  const [category, setCategory] = useState('');
  const [editing, setEditing] = useState<PolicyRecord | 'new' | null>(null);

  // An empty local copy on the first read asks the server once per visit.
  const firstRead = useRef<'pending' | 'fetch' | 'done'>('pending');
  const sawLoading = useRef(false);
  const [fetchNow, setFetchNow] = useState(false);
  useEffect(() => {
    if (firstRead.current !== 'pending') return;
    if (loading) {
      sawLoading.current = true;
      return;
    }
    if (!sawLoading.current) return;
    firstRead.current = items.length === 0 ? 'fetch' : 'done';
    if (firstRead.current === 'fetch') setFetchNow(true);
  }, [loading, items.length]);
  const fetched = useSyncFetch('policies', { school: schoolId }, { skip: !fetchNow });
  useEffect(() => {
    if (fetched.status === 'success') void reload();
  }, [fetched.status, reload]);

  const shown = useMemo(() => visiblePolicies(items, { category, search }), [items, category, search]);

  const syncNow = async () => {
    try {
      await engine.syncOne('policies');
      await reload();
    } catch (error) {
      console.error('[PolicyManager] sync failed:', errorText(error));
    }
  };

  const savePolicy = async (values: PolicyValues) => {
    const edited = editing === 'new' ? null : editing;
    const now = new Date().toISOString();
    const saved = await save({
      mutate: () =>
        client.mutate<PolicyAnswers>({
          mutation: edited ? UPDATE_POLICY : CREATE_POLICY,
          variables: { input: edited ? { id: edited.id, ...values } : values },
          errorPolicy: 'all',
        }),
      pickRecord: (data) =>
        (data as PolicyAnswers | null | undefined)?.[edited ? 'updatePolicy' : 'createPolicy'] as
          DataRecord | undefined,
      localRecord: {
        id: edited?.id ?? newLocalId(),
        school: schoolId,
        ...values,
        createdAt: edited?.createdAt ?? now,
        updatedAt: now,
      },
      successMessage: edited ? 'Policy updated' : 'Policy created',
    });
    if (saved) setEditing(null);
  };

  const remove = async (policy: PolicyRecord) => {
    const confirmed = await confirmDialog(
      `Delete "${policy.title ?? ''}"?\n\nThis removes the policy for every client that reads it (staff, parent, and student mobile). This cannot be undone.`,
      { confirmLabel: 'Delete Policy', cancelLabel: 'Cancel' },
    );
    if (!confirmed) return;
    await removeRecord({
      id: policy.id,
      successMessage: 'Policy removed',
      mutate: () => client.mutate({ mutation: DELETE_POLICY, variables: { id: policy.id }, errorPolicy: 'all' }),
    });
  };

  return (
    <div className={styles.page}>
      <CatalogueHeader
        title="Policies"
        countText={policyCountText(shown.length, category)}
        isOnline={isOnline}
        onSync={() => void syncNow()}
        newLabel="New Policy"
        onNew={() => setEditing('new')}
        searchLabel="Search policies…"
        search={search}
        onSearch={setSearch}
        category={category}
        categories={categories.map((c) => c.name)}
        onCategory={setCategory}
      />
      {editing && (
        <PolicyForm
          key={editing === 'new' ? 'new' : editing.id}
          policy={editing === 'new' ? null : editing}
          categories={categories}
          onSave={savePolicy}
          onCancel={() => setEditing(null)}
          isOnline={isOnline}
        />
      )}
      {loading && items.length === 0 ? (
        <p className={styles.muted}>Loading policies…</p>
      ) : shown.length === 0 ? (
        <p className={styles.muted}>No policies yet — create one to get started.</p>
      ) : (
        <ul className={styles.cards} aria-label="Policies">
          {shown.map((policy) => (
            <li
              key={policy.id}
              className={`${styles.card} ${isPublished(policy) ? '' : styles.dimmed}`}
              data-testid="policy-card"
            >
              <div className={styles.row}>
                <strong>{policy.title}</strong>
                {isPending(policy) && (
                  <span className={styles.pending} title="Pending sync" aria-label="Pending sync" />
                )}
                <span className={styles.badge}>{policy.category}</span>
                <span className={styles.muted}>{policy.contentType === 'PDF' ? 'PDF' : 'Rich text'}</span>
                <span className={styles.muted}>{isPublished(policy) ? 'Published' : 'Draft'}</span>
              </div>
              <div className={styles.row}>
                <button
                  type="button"
                  className={styles.iconButton}
                  title="Edit"
                  aria-label="Edit"
                  onClick={() => setEditing(policy)}
                >
                  <Icon path={mdiPencilOutline} size={0.6} aria-hidden="true" />
                </button>
                <button
                  type="button"
                  className={styles.iconButton}
                  title="Delete"
                  aria-label="Delete"
                  onClick={() => void remove(policy)}
                >
                  <Icon path={mdiDeleteOutline} size={0.6} aria-hidden="true" />
                </button>
              </div>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
