import { mdiPlus } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useApolloClient, useQuery } from '@apollo/client';
import { useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { KitButton } from '@/core/ui/compact/kit';
import { Spinner } from '@/core/ui/kit/Spinner';
import { CREATE_WARD, GET_HOSTEL_STATS, type HostelStats } from '../api/hostel';
import { useHostelAction } from '../hooks/useHostelAction';
import { hostelFigures, wardLine, type WardRecord } from '../utils/hostelRules';
import { NewWardDialog, type NewWardValues } from './NewWardDialog';
import styles from './AdminHostelDashboard.module.css';

/** The administrator's hostel: its figures, the wards with their beds taken, and a new ward. */
export function AdminHostelDashboard() {
  const client = useApolloClient();
  const navigate = useNavigate();
  const act = useHostelAction();
  const schoolId = useSchoolIdForRole('admin') ?? '';
  const { items: wards, loading, reload } = useLoadFromDB<WardRecord>({ store: 'wards_with_details', pageSize: 100 });
  const stats = useQuery<{ hostelStats: HostelStats }>(GET_HOSTEL_STATS, {
    variables: { schoolId },
    fetchPolicy: 'cache-first',
    errorPolicy: 'all',
    skip: !schoolId,
  });
  const figures = hostelFigures(stats.data?.hostelStats, wards);
  const [adding, setAdding] = useState(false);
  const [creating, setCreating] = useState(false);

  const createWard = async ({ name, sex }: NewWardValues) => {
    setCreating(true);
    const created = await act({
      run: () =>
        client.mutate<{ createWard: { name: string } }>({
          mutation: CREATE_WARD,
          variables: { input: { school: schoolId, name, sex, description: '' } },
          errorPolicy: 'all',
        }),
      fallback: 'Could not create the ward.',
      success: (data) => `${data.createWard.name} created`,
      onSuccess: () => setAdding(false),
      stores: ['wards'],
    });
    setCreating(false);
    if (created) {
      await reload();
      void stats.refetch().catch(() => undefined);
    }
  };

  return (
    <div className={styles.page}>
      <header className={styles.head}>
        <div>
          <h1 className={styles.title}>Hostel</h1>
          <p className={styles.muted}>Wards, rooms, and occupancy</p>
        </div>
        <KitButton onClick={() => setAdding(true)}>
          <Icon path={mdiPlus} size={0.7} aria-hidden="true" /> New ward
        </KitButton>
      </header>
      <dl className={styles.figures}>
        <Figure label="Wards" value={figures.wards} />
        <Figure label="Rooms" value={figures.rooms} />
        <Figure label="Occupancy" value={`${figures.occupancy}/${figures.capacity}`} />
        <Figure label="Maintenance" value={figures.maintenance} amber />
        <Figure label="Duties today" value={figures.duties} />
      </dl>
      {loading && wards.length === 0 ? (
        <Spinner />
      ) : wards.length === 0 ? (
        <p className={styles.muted}>No wards yet</p>
      ) : (
        <ul className={styles.list} aria-label="Wards">
          {wards.map((ward) => (
            <li key={ward.id}>
              <button type="button" className={styles.card} onClick={() => navigate(adminLinks.hostelWard(ward.id))}>
                <span className={styles.cardBody}>
                  <strong>{ward.name}</strong>
                  <span className={styles.muted}>{wardLine(ward)}</span>
                </span>
                <span className={styles.badge}>
                  {ward.currentOccupancy ?? 0}/{ward.totalCapacity ?? 0}
                </span>
              </button>
            </li>
          ))}
        </ul>
      )}
      {adding && <NewWardDialog onClose={() => setAdding(false)} onCreate={createWard} isCreating={creating} />}
    </div>
  );
}

function Figure({ label, value, amber = false }: { label: string; value: number | string; amber?: boolean }) {
  return (
    <div className={amber ? `${styles.figure} ${styles.amber}` : styles.figure}>
      <dt>{label}</dt>
      <dd>{value}</dd>
    </div>
  );
}
