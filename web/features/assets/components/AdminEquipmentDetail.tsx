import { mdiImageMultipleOutline, mdiInformationOutline, mdiPackageVariantClosed } from '@mdi/js';
import { useMemo } from 'react';
import { useNavigate, useParams } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { isLocalId } from '@/core/data/changeLog';
import { titleCase } from '@/core/format/textCase';
import { useServerRefresh } from '@/core/sync/hooks/useServerRefresh';
import { Info } from '@/core/ui/kit/Info';
import { DetailField, DetailSection } from '@/features/people';
import { GET_EQUIPMENT_DETAIL } from '../api/equipment';
import { useLocalEquipment } from '../hooks/useLocalEquipment';
import { mergeEquipment } from '../utils/equipmentRules';
import { AssetDetailMissing, AssetDetailTopBar } from './AssetDetailParts';
import { EquipmentUnitCard } from './EquipmentUnitLines';
import { ImageCarousel } from './ImageCarousel';
import styles from './Facilities.module.css';

type Row = Record<string, unknown>;
const textOf = (value: unknown) => (value === null || value === undefined ? '' : String(value));
const isOn = (value: unknown) => value === true || Number(value) > 0;

/**
 * One equipment item: the local copy merged with the server's, its figures and its units. The
 * server's answer is shown, not stored: the units it lists arrive locally with the next pull.
 */
export function AdminEquipmentDetail() {
  const { id = '' } = useParams();
  const navigate = useNavigate();
  const local = useLocalEquipment(id);
  const server = useServerRefresh<{ equipment?: Row | null }>(GET_EQUIPMENT_DETAIL, {
    id,
    skip: !id || isLocalId(id),
  });
  const serverRow = server.data?.equipment ?? null;
  const shown = useMemo(() => mergeEquipment(local.row, serverRow), [local.row, serverRow]);
  const isOnline = server.isOnline;

  if (!id) return <Info text="No equipment was specified." />;
  if (!shown) {
    return (
      <AssetDetailMissing
        noun="equipment"
        loading={local.loading || (isOnline && server.loading)}
        isOnline={isOnline}
      />
    );
  }

  const refresh = () => {
    void local.reload();
    if (isOnline && !isLocalId(id)) void server.refetch().catch(() => undefined);
  };
  const school = (shown.school ?? {}) as Row;
  // Without units here or a server's copy to count, the figures are unknown, not zero.
  const figure = (value: number | null) => (value === null ? '—' : value);
  return (
    <div className={styles.page}>
      <AssetDetailTopBar server={server} onRefresh={refresh} onEdit={() => navigate(adminLinks.editEquipment(id))} />
      <header className={styles.topBar}>
        <div>
          <h1 className={styles.title}>{textOf(shown.name)}</h1>
          <p className={styles.hint}>
            {shown.type ? titleCase(textOf(shown.type)) : 'Equipment'}
            {school.name ? ` · ${textOf(school.name)}` : ''}
            {isOn(shown.isGrouped) ? ' · Grouped' : ''}
          </p>
        </div>
        <div className={styles.grid} aria-label="Unit figures">
          <DetailField label="Units" value={shown.totalUnits} />
          <DetailField label="Available" value={figure(shown.availableUnits)} />
          <DetailField label="In use" value={figure(shown.inUseUnits)} />
          <DetailField label="Maintenance" value={figure(shown.underMaintenanceUnits)} />
        </div>
      </header>
      <DetailSection icon={mdiInformationOutline} title="Details">
        <div className={styles.grid}>
          <DetailField label="Equipment ID" value={shown.id} mono />
          <DetailField label="Description" value={textOf(shown.description)} />
          <DetailField label="Quantity" value={textOf(shown.quantity)} />
        </div>
      </DetailSection>
      {shown.images.length > 0 && (
        <DetailSection icon={mdiImageMultipleOutline} title="Images">
          <ImageCarousel images={shown.images} ownerId={id} label="Equipment images" altPrefix="Equipment image" />
        </DetailSection>
      )}
      <DetailSection icon={mdiPackageVariantClosed} title={`Units (${shown.units.length})`}>
        {shown.units.length ? (
          <ul className={styles.list} aria-label="Units">
            {shown.units.map((unit, i) => (
              <EquipmentUnitCard key={textOf(unit.id) || i} unit={unit} />
            ))}
          </ul>
        ) : (
          <p className={styles.muted}>No individual units recorded for this equipment yet.</p>
        )}
      </DetailSection>
    </div>
  );
}
