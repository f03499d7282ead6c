import { useMutation } from '@apollo/client';
import { useState } from 'react';
import { KitButton, KitField, KitInput, kitStyles } from '@/core/ui/compact/kit';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import { CREATE_SCHOOL_HOUSE } from '../api/houses';
import { DEFAULT_HOUSE_COLOUR, HOUSE_MOTTO_MAX, HOUSE_NAME_MAX } from '../utils/engagementFormat';
import styles from './Engagement.module.css';

/** Adds a house of the whole school (sports meets use the same houses). */
export function AddHouseCard({ schoolId, onAdded }: { schoolId: string; onAdded: () => void }) {
  const run = useRunMutation();
  const [create] = useMutation(CREATE_SCHOOL_HOUSE, { errorPolicy: 'all', fetchPolicy: 'no-cache' });
  const [name, setName] = useState('');
  const [color, setColor] = useState(DEFAULT_HOUSE_COLOUR);
  const [motto, setMotto] = useState('');
  const [adding, setAdding] = useState(false);

  const add = async () => {
    setAdding(true);
    const done = await run(create({ variables: { schoolId, input: { name, color, motto } } }), `Added ${name}.`);
    setAdding(false);
    if (!done) return;
    setName('');
    setColor(DEFAULT_HOUSE_COLOUR);
    setMotto('');
    onAdded();
  };

  return (
    <section className={styles.card} aria-label="Add a house">
      <h2 className={styles.cardTitle}>Add a house</h2>
      <KitField label="Name">
        <KitInput value={name} maxLength={HOUSE_NAME_MAX} placeholder="Red" onChange={(e) => setName(e.target.value)} />
      </KitField>
      <KitField label="Colour">
        <KitInput type="color" value={color} onChange={(e) => setColor(e.target.value)} />
      </KitField>
      <KitField label="Motto (optional)">
        <KitInput value={motto} maxLength={HOUSE_MOTTO_MAX} onChange={(e) => setMotto(e.target.value)} />
      </KitField>
      <div className={styles.buttons}>
        <KitButton disabled={adding || !name.trim()} onClick={() => void add()}>
          {adding ? 'Adding…' : 'Add house'}
        </KitButton>
      </div>
      <p className={kitStyles.hint}>Names must match what's typed in students' House field (capitals don't matter).</p>
    </section>
  );
}
