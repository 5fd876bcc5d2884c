// The groups page: groups with their specialty and curator, optionally only
// those of one specialty (asked of the service's lookup by specialty).
import { mountPage } from './resource.js';
import { el, showError } from './dom.js';

let specialty = '';

const page = mountPage([{
  title: 'Группы',
  addLabel: 'группу',
  resource: 'group',
  listPath: () => (specialty ? `/api/group/specialty/${specialty}` : '/api/group/'),
  fields: [
    { key: 'Groupnumber', label: 'Группа', type: 'text', required: true, placeholder: 'ИС-21', href: (g) => `/groupcard/?id=${g.ID}` },
    { key: 'IDSpecialty', label: 'Специальность', type: 'ref', ref: 'specialty' },
    { key: 'Year', label: 'Год', type: 'number', placeholder: '2024' },
    { key: 'IDTeacher', label: 'Куратор', type: 'ref', ref: 'teacher' },
    { key: 'Studentsquantity', label: 'Студентов', type: 'number' },
  ],
}], { refNames: ['specialty', 'teacher'] });

const select = el('select', { id: 'filter-specialty', name: 'specialty' });
const section = page.sections[0];
section.element.querySelector('h2').after(el('label', { class: 'field', style: 'max-width:420px;margin-bottom:.6rem' },
  'Только специальность', select));

function fillSpecialties() {
  const ref = page.refs.specialty;
  select.replaceChildren(el('option', { value: '' }, 'Все специальности'),
    ...ref.items.map((s) => el('option', { value: String(s.ID) }, ref.label(s))));
  select.value = specialty;
}

page.ready.then(fillSpecialties);
select.addEventListener('change', async () => {
  specialty = select.value;
  try { await section.load(); } catch (e) { showError(e); }
});
