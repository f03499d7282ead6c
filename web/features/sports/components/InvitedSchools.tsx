import { useState } from 'react';
import { INVITED_SCHOOL_NAME_MAX } from '@qen/contract';
import { KitButton, KitField, KitInput } from '@/core/ui/compact/kit';
import { UPDATE_SPORTS_MEET } from '../api/meetChanges';
import type { SportsMeet } from '../api/sportsTypes';
import { useSportsMeet } from '../hooks/useSportsMeet';
import { SportsCard } from './SportsCard';
import styles from './Sports.module.css';

/** The schools sending guests: added and removed by the administrator. */
export function InvitedSchools({ meet }: { meet: SportsMeet }) {
  const { busy, run } = useSportsMeet();
  const [name, setName] = useState('');
  const schools = meet.invitedSchools.map((s) => ({ name: s.name, abbreviation: s.abbreviation ?? null }));
  const save = (invitedSchools: typeof schools, message: string) =>
    run(UPDATE_SPORTS_MEET, { id: meet.id, input: { invitedSchools } }, message);
  return (
    <SportsCard title="Invited schools">
      {schools.length === 0 ? (
        <p className={styles.muted}>None. Add the schools sending guests to your grand finale events.</p>
      ) : (
        <div className={styles.line}>
          {schools.map((school, i) => (
            <span key={school.name} className={styles.chip}>
              {school.name}
              <KitButton
                kind="ghost"
                disabled={busy}
                aria-label={`Remove ${school.name}`}
                onClick={() =>
                  void save(
                    schools.filter((_, j) => j !== i),
                    'Invited school removed.',
                  )
                }
              >
                ×
              </KitButton>
            </span>
          ))}
        </div>
      )}
      <div className={styles.line}>
        <KitField label="School name">
          <KitInput value={name} maxLength={INVITED_SCHOOL_NAME_MAX} onChange={(e) => setName(e.target.value)} />
        </KitField>
        <KitButton
          disabled={busy || !name.trim()}
          onClick={async () => {
            if (await save([...schools, { name: name.trim(), abbreviation: null }], 'Invited school added.'))
              setName('');
          }}
        >
          Add school
        </KitButton>
      </div>
    </SportsCard>
  );
}
